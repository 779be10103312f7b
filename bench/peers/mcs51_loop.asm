; A tight loop for the 8051 simulator: nine one-cycle register and ALU instructions and a
; counter (ten in all) with djnz back; two outer counters run it r6 x r7 x 256 times, then
; the program stops at 'done', where the simulator's breakpoint ends the run.
        .area CODE (ABS)
        .org 0
        mov r7, #40
        mov r6, #0
        mov r5, #0
loop:   mov a, r0
        add a, r1
        inc r2
        xrl a, r3
        mov r4, a
        mov a, r1
        addc a, r2
        dec r3
        orl a, r0
        djnz r5, loop
        djnz r6, loop
        djnz r7, loop
done:   sjmp done
