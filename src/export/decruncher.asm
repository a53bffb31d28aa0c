; The built-in cruncher's self-extracting C64 program, less its packed stream: the BASIC
; line 10 SYS 2061 at $0801, a copier at $080D and the decruncher. The file continues with
; the packed stream (its format is described in export/crunch.h).
;
; RUN starts the copier, which moves the decruncher and the stream, as one block, up to
; decruncher_address and above: clear of every byte the image may fill, so unpacking never
; overwrites a byte of the stream it has still to read. The copy runs from the top down in
; windows of 256 bytes; the block only ever moves up, so no byte is overwritten before it
; is read. The exporter sets the number of windows and the top window of each side.
;
; The decruncher then unpacks the image to $0801 onwards, reading the stream upwards, and
; jumps to the image's entry at $080D with the machine as RUN left it: $01 = $37, the
; display on in text mode, the interrupt flag as it was, the stack as on entry. It blanks
; the display while it works, so that no bad line halts it; apart from those two stores to
; $D011 it writes only RAM below $D000 and the zero page bytes $F7-$FB and $FE.

image_address   = $0801
image_entry     = $080d
decruncher_address = $4a00      ; the image ends at $4900 at the latest

bitbuf          = $f7           ; bits not yet used, above a stop bit
src             = $f8           ; the next byte of the stream
negated_lo      = $fa           ; the last offset, negated
negated_hi      = $fb
count_hi        = $fe           ; a copy's length in whole windows

vic_control     = $d011
display_off     = $0b           ; text mode as RUN leaves it, the display blanked
display_on      = $1b

; Stops the build unless the next byte is at .address.
!macro expect .address {
        !if * != .address {
                !error "expected at ", .address, ", found at ", *
        }
}

; The next bit of the stream into the carry.
!macro get_bit {
        asl bitbuf
        bne .have
        jsr refill
.have
}

        * = image_address

        !word basic_end                 ; link to the (empty) next line
        !word 10                        ; line number
        !byte $9e                       ; SYS
        !text "2061"
        !byte 0                         ; end of line
basic_end
        !word 0                         ; end of program
        +expect $080d

; --- the copier ----------------------------------------------------------------------

copier  ldx #0                          ; the number of windows
window  ldy #$7f
-
source_low
        lda $ffff,y                     ; the source's top window
destination_low
        sta $ffff,y                     ; the destination's top window
source_high
        lda $ffff,y                     ; 128 above the source's
destination_high
        sta $ffff,y                     ; 128 above the destination's
        dey
        bpl -
        dec source_low + 2
        dec destination_low + 2
        dec source_high + 2
        dec destination_high + 2
        dex
        bne window
        jmp decruncher_address
copier_end

; The operands the exporter sets.
        !if copier + 1 != $080e | source_low + 1 != $0812 | destination_low + 1 != $0815 {
                !error "the copier's operands have moved"
        }
        !if source_high + 1 != $0818 | destination_high + 1 != $081b | copier_end != $0832 {
                !error "the copier's operands have moved"
        }

; --- the decruncher ------------------------------------------------------------------

!pseudopc decruncher_address {
        php
        sei
        lda #display_off                ; no bad lines to halt the processor
        sta vic_control
        lda #$80
        sta bitbuf
        lda #<stream
        sta src
        lda #>stream
        sta src+1
        ldy #0                          ; Y is 0 outside the copy loop

after_match
        +get_bit
        bcs new_match
        jsr gamma                       ; a literal run, copied from the stream
        ldx src
        stx copy_from
        ldx src+1
        stx copy_from+1
        pha
        clc
        adc src
        sta src
        lda count_hi
        adc src+1
        sta src+1
        pla
        jsr copy
        +get_bit
        bcs new_match
        jsr gamma                       ; a repeat match
        bcc match                       ; always: gamma leaves the carry clear

new_match
        jsr gamma
        ldx count_hi
        bne end                         ; the high code 256
        eor #$ff                        ; the carry is clear: ~h + 1 = -h = ~(h - 1),
        adc #1                          ; the high byte of the negated offset
        sta negated_hi
        lda (src),y
        inc src
        bne +
        inc src+1
+       eor #$ff
        sta negated_lo
        jsr gamma
        clc
        adc #1
        bcc match
        inc count_hi

; Copies A + 256 * count_hi bytes from offset bytes back.
match   tax
        clc
        lda copy_dst
        adc negated_lo
        sta copy_from
        lda copy_dst+1
        adc negated_hi
        sta copy_from+1
        txa
        jsr copy
        jmp after_match

end     lda #display_on
        sta vic_control
        plp
        jmp image_entry

; Takes the next stream byte as eight bits; the carry gets the first. A is kept.
refill  pha
        lda (src),y
        inc src
        bne +
        inc src+1
+       sec
        rol
        sta bitbuf
        pla
        rts

; An interleaved gamma code into A (low byte) and count_hi; the carry is clear after.
; Values of 8 bits, nearly all, take the first loop only.
gamma   sty count_hi
        lda #1
-       +get_bit
        bcc ++
        +get_bit
        rol
        bcc -
        rol count_hi
--      +get_bit
        bcc ++
        +get_bit
        rol
        rol count_hi
        bcc --                          ; always
++      rts

; Copies A + 256 * count_hi bytes (not none) from copy_from to copy_dst, advancing
; copy_dst: whole windows of 256 bytes first, then A bytes.
copy    ldx count_hi
        beq last_window
        pha
        sty window_end + 1
-       jsr copy_window
        dec count_hi
        bne -
        pla
last_window
        tax
        beq +
        sta window_end + 1
copy_window
-       lda $ffff,y
copy_from = * - 2
        sta image_address,y
copy_dst = * - 2
        iny
window_end
        cpy #0
        bne -
        tya
        beq whole
        clc
        adc copy_dst
        sta copy_dst
        bcc +
        inc copy_dst+1
+       ldy #0
        rts
whole   inc copy_from+1
        inc copy_dst+1
        rts

stream
}
