; The built-in cruncher's self-extracting C64 program, less its packed stream: the BASIC
; line 10 SYS 0nnnn at $0801, and the mover and decruncher that the file holds after the
; stream (the stream's format is described in export/crunch.h).
;
; The file: the BASIC line (13 bytes), the stream from $080E up, then the mover, which
; SYS starts, and the decruncher. The image is unpacked in place, from its end down to
; $080E; the stream is that of the image's bytes from $080E on, taken from the end
; backwards, and it is stored reversed, so that the decruncher reads it downwards. It has
; no end code: its lowest bytes are the image's bytes from $080E on, raw, already where
; they belong, and unpacking stops when the image's bytes still to come meet the stream's
; bytes still unread. The exporter leaves enough of the image raw that no byte is ever
; written over a stream byte not yet read. Last, the image's first 13 bytes, which the
; decruncher carries, replace the BASIC line.
;
; The mover copies the decruncher (and what follows it, 512 bytes in all) up to
; decruncher_address, clear of the whole program, and starts it. The decruncher ends at
; the image's entry at $080D with the machine as RUN left it: $01 = $37, the display on in
; text mode, the interrupt flag as it was, the stack as on entry. It leaves the display as
; it is and writes only RAM below $D000 and the zero page bytes $F7-$FE.

image_address   = $0801
image_entry     = $080d
stream_bottom   = $080e
decruncher_address = $ce00      ; the whole program lies below it
head_size       = 13            ; the BASIC line, replaced last

bitbuf          = $f7           ; bits not yet used, above a stop bit
src             = $f8           ; the next stream byte to read, the highest unread
offset          = $fa           ; the last match offset
count_hi        = $fc           ; a copy's length in whole 256-byte steps
window_length   = $fd           ; the length of the window being copied
literal         = $fe           ; bit 7: the copy is a literal run

; Ends unpacking once the image's bytes still to come meet the stream's bytes still
; unread: those are the image's first bytes, in place.
!macro end_if_met {
        lda copy_dst
        cmp src
        bne .going
        lda copy_dst+1
        cmp src+1
        beq end
.going
}

; The next stream byte into A, reading downwards; X is lost.
!macro read_byte {
        lda (src),y
        ldx src
        bne .low
        dec src+1
.low    dec src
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
sys_digits
        !text "00000"                   ; the mover's address
        !byte 0                         ; end of line
basic_end
        !word 0                         ; end of program
        !if * != stream_bottom | sys_digits != $0806 {
                !error "the BASIC line has moved"
        }

; --- the mover, where the stream ends -------------------------------------------------

mover   ldx #0
-       lda $ffff,x                     ; the decruncher's address in the file
mover_source = * - 2
        sta decruncher_address,x
        lda $ffff,x                     ; 256 bytes higher
mover_source_high = * - 2
        sta decruncher_address + 256,x
        inx
        bne -
        jmp decruncher_address
mover_end
        !if mover_source - mover != 3 | mover_source_high - mover != 9 | mover_end - mover != 20 {
                !error "the mover's operands have moved"
        }


; --- the decruncher ------------------------------------------------------------------

!pseudopc decruncher_address {
        php
        sei
        lda #$80
        sta bitbuf
        lda #0                          ; the stream's last byte
stream_end_low = * - 1
        sta src
        lda #0
stream_end_high = * - 1
        sta src+1
        ldy #0                          ; Y is 0 outside the copy loop

after_match
        +end_if_met
        +get_bit
        bcs new_match
        jsr gamma                       ; a literal run, copied from the stream
        ldx #$80
        stx literal
        jsr copy
        +end_if_met
        +get_bit
        bcs new_match
        jsr gamma                       ; a repeat match
        bcc match                       ; always: gamma leaves the carry clear

new_match
        jsr gamma                       ; the high code h: the offset is
        sbc #0                          ; (h - 1) * 256 + l + 1 (the carry is clear)
        sta offset+1
        +read_byte
        clc
        adc #1
        sta offset
        bcc +
        inc offset+1
+       jsr gamma
        clc
        adc #1
        bcc match
        inc count_hi
match   sty literal
        jsr copy
        jmp after_match

end     ldx #head_size - 1
-       lda head,x
        sta image_address,x
        dex
        bpl -
        plp
        jmp image_entry

; Takes the next stream byte as eight bits; the carry gets the first. A is kept, X is not.
refill  pha
        +read_byte
        sec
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

; Copies A + 256 * count_hi bytes (not none) downwards below copy_dst + 1, from the stream
; or from offset bytes above, in windows of at most 255 bytes: two of 128 for each 256.
copy    ldx count_hi
        beq +
        pha
-       lda #128
        jsr copy_window
        lda #128
        jsr copy_window
        dec count_hi
        bne -
        pla
+       tax
        beq copied

; Copies A bytes (1..255): the window's byte i (1..A) is written at copy_dst + i, counting
; down, once copy_dst is lowered by A.
copy_window
        sta window_length
        sec
        lda copy_dst
        sbc window_length
        sta copy_dst
        bcs +
        dec copy_dst+1
+       bit literal
        bmi from_stream
        clc
        lda copy_dst
        adc offset
        sta copy_from
        lda copy_dst+1
        adc offset+1
        sta copy_from+1
        bcc copy_bytes                  ; always: no address wraps
from_stream
        sec                             ; the window's bytes, from src down
        lda src
        sbc window_length
        sta src
        sta copy_from
        lda src+1
        sbc #0
        sta src+1
        sta copy_from+1
copy_bytes
        ldy window_length
-       lda $ffff,y
copy_from = * - 2
        sta $ffff,y                     ; the image's end, less 1, to begin with
copy_dst = * - 2
        dey
        bne -
copied  rts

; The image's first bytes.
head    !fill head_size, 0
decruncher_end
}

        !if stream_end_low != $ce07 | stream_end_high != $ce0b | copy_dst != $cf1f | head != $cf25 {
                !error "the decruncher's operands have moved"
        }
        !if decruncher_end - decruncher_address > 512 {
                !error "the decruncher is longer than the mover moves"
        }
