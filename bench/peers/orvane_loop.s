; The tight loop of the benchmarks: ten one-cycle ALU, RAM and register instructions (with
; their flags) and a page jump back.
        org 0
loop:   lda 0x40
        addm 0x41
        incm 0x42
        xorm 0x43
        sta 0x44
        lda 0x85
        adda 0x86
        decm 0x87
        orm 0x45
        ldi 0x12
        pjmp loop
