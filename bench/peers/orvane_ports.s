; Pointer-port and table-read heavy code: copies a table from program memory into banked
; RAM through pointer port 1 with auto-increment, reads it back through pointer port 2 and
; writes it to the LCD data port, then starts again.
        org 0
        ldi 0xFF
        sta STEPCON             ; every pointer and the LCD address step up
start:  ldtu 0
        ldth hi(table * 2)
        ldtl lo(table * 2)
        ldi 0x80
        sta PTR1
        clr BANK1
        ldi 0x80
        sta PTR2
        clr BANK2
        clr LCDADR
        ldi 16
        sta 0x40
copy:   tbli IND1
        djnz 0x40, copy
        ldi 16
        sta 0x40
show:   lda IND2
        sta LCDDAT
        djnz 0x40, show
        pjmp start
        align 2
table:  dw 0x0201, 0x0403, 0x0605, 0x0807, 0x0A09, 0x0C0B, 0x0E0D, 0x100F
