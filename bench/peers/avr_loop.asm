; A tight loop for simavr: eight one-cycle ALU instructions and a two-byte counter (ten in
; all) with a branch back; the outer count in r29 runs it r29 x 65536 times, then the CPU
; sleeps with interrupts off, which ends the simulation.
.device ATmega8
.org 0
        ldi r29, 160
        ldi r30, 0
        ldi r31, 0
loop:   mov r16, r17
        add r18, r16
        inc r19
        eor r20, r16
        mov r21, r20
        add r22, r21
        dec r23
        or r24, r16
        subi r30, 1
        sbci r31, 0
        brne loop
        dec r29
        brne loop
        cli
        sleep
