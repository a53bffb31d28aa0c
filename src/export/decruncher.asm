; SPDX-License-Identifier: GPL-2.0-or-later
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
; The mover copies the decruncher up to decruncher_address, clear of the whole program,
; and starts it. The decruncher ends at the image's entry at $080D with the machine as RUN
; left it: $01 = $37, the display as it was (on, in text mode), the interrupt flag as it
; was, the stack as on entry, decimal mode off. It writes only the image, its own code at
; decruncher_address and the zero page bytes $F7-$FB (the KERNAL's RS232 buffer pointers,
; which only an open RS232 channel uses). It reads its stream with the BASIC ROM banked
; in, so the whole program stays below $A000.
;
; Registers while unpacking: Y is the low byte of the next stream byte to read (the
; highest unread), src+1 its high byte; the overflow flag tells the state between items
; (see next).
; Every copy and gamma code fits in 8 bits: runs and matches come in pieces of at most
; 255 bytes.

image_address   = $0801
image_entry     = $080d
stream_bottom   = $080e
decruncher_address = $ce00      ; the whole program lies below it
head_size       = 13            ; the BASIC line, replaced last

bitbuf          = $f7           ; bits not yet used, above a stop bit
src             = $f8           ; 0, and the page of the next stream byte: (src),y reads it
offset          = $fa           ; the last match offset, less 1

; Ends unpacking once the image's bytes still to come meet the stream's bytes still
; unread: those are the image's first bytes, in place. 7 cycles when the low bytes differ.
!macro end_if_met {
        cpy copy_dst
        bne .going
        lda src+1
        cmp copy_dst+1
        beq end
.going
}

; The next stream byte into A, reading downwards. 12 cycles within a page.
!macro read_byte {
        lda (src),y
        dey
        cpy #$ff
        bne .same_page
        dec src+1
.same_page
}

; The next bit of the stream into the carry; 8 cycles while the byte lasts.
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
        !if * != stream_bottom {
                !error "the BASIC line is not 13 bytes long"
        }

; --- the mover, where the stream ends -------------------------------------------------

mover   ldx #decruncher_end - decruncher_address
-       lda $ffff,x                     ; the decruncher's address in the file, less 1
mover_source = * - 2
        sta decruncher_address - 1,x
        dex
        bne -
        jmp decruncher_address
mover_end
        !if mover_source - mover != 3 | mover_end - mover != 14 {
                !error "the mover's operands have moved"
        }


; --- the decruncher ------------------------------------------------------------------

!pseudopc decruncher_address {
        cld                             ; SYS may have set decimal mode from $030F, and
        php                             ; the image is entered with it off
        sei
        lda #$80
        sta bitbuf
        stx src                         ; X is 0, from the mover
        lda #0                          ; the stream's last byte
stream_end_high = * - 1
        sta src+1
        ldy #0
stream_end_low = * - 1
as_after_match
        bit overflow_set

; The overflow flag is set after a match and clear after a literal run: between items
; nothing changes it.
next    +end_if_met
        +get_bit
        bcs new_match
        bvc repeat
        jsr gamma                       ; a literal run, copied from the stream
        jsr lower_dst
        tya                             ; the run lies just below the next stream byte,
        sec                             ; and the stream goes on below it
        sbc window_length
        tay
        sta copy_from
        lda src+1
        sbc #0
        sta src+1
        sta copy_from+1
        clv                             ; after a literal run
        bvc copy                        ; always

repeat  jsr gamma                       ; a repeat match
        bcc match                       ; always: gamma leaves the carry clear

new_match
        jsr gamma                       ; the high code h: offset holds the offset less
        sbc #0                          ; 1, (h - 1) * 128 + (b >> 1) for the raw byte b
        sta offset+1                    ; (the carry is clear)
        +read_byte
        lsr offset+1
        ror
        sta offset
        lda #1                          ; the length's gamma code, its first pair
        jsr gamma_second                ; implied but for its second bit, b's lowest
match   jsr lower_dst
        sec                             ; the source: the offset (less 1, plus the
        adc offset                      ; carry) above
        sta copy_from
        lda copy_dst+1
        adc offset+1
        sta copy_from+1
        bit overflow_set                ; after a match

; Copies the window downwards: byte i (window_length..1) from copy_from + i to
; copy_dst + i.
copy    ldx #0
window_length = * - 1
-       lda $ffff,x                     ; 4 (5 across a page)
copy_from = * - 2
        sta $ffff,x                     ; 5; the image's last address, to begin with
copy_dst = * - 2
        dex                             ; 2
        bne -                           ; 3
        inc window_length               ; 0 after a piece of 255
        bne next
        bvc as_after_match              ; a run of 255 bytes: another item follows
        jsr gamma                       ; a match's piece of 255 bytes: it goes on with
        eor #$ff                        ; 256 - c bytes more (the carry is clear)
        adc #1
        bne match                       ; always

end     ldx #head_size - 1
-       lda head,x
        sta image_address,x
        dex
        bpl -
        plp
        jmp image_entry

; Takes the next stream byte as eight bits; the carry gets the first. A is kept, X is not.
refill  tax
        +read_byte
        sec
        rol
        sta bitbuf
        txa
        rts

; An interleaved gamma code into A; the carry is clear after. Entered at gamma_second with
; A = 1, the rest of a code whose second bit is in the carry. Every value the decruncher
; meets fits in 8 bits. 23 cycles a pair of bits and 11 the closing 0, while the bit byte
; lasts, and 14 the call.
gamma   lda #1
-       +get_bit
        bcc +
        +get_bit
gamma_second
        rol
        bcc -                           ; always
+
overflow_set                            ; an opcode with bit 6 set: rts
        rts

; Makes room for A bytes (1..255), the window's length: copy_dst is lowered by A, and A is
; its low byte after.
lower_dst
        sta window_length
        eor #$ff                        ; copy_dst - A, as copy_dst + (255 - A) + 1
        sec
        adc copy_dst
        sta copy_dst
        bcs +
        dec copy_dst+1
+       rts

; The image's first bytes.
head    !fill head_size, 0
decruncher_end
}

        !if decruncher_end - decruncher_address > 255 {
                !error "the decruncher is longer than the mover moves"
        }
