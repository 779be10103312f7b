        list p=16f84
        __config 0x3FFB
        org 0
loop:   movf  0x20, w
        addwf 0x21, f
        incf  0x22, f
        xorwf 0x23, f
        movwf 0x24
        movf  0x25, w
        addwf 0x26, w
        decf  0x27, f
        iorwf 0x28, f
        movlw 0x12
        goto  loop
        end
