; SPDX-License-Identifier: GPL-2.0-or-later
; Raster display routine of the exported C64 programs (ACME syntax).
;
; One source for all three picture kinds; only the screen set-up differs. Assemble with
;   acme -Dkind=0 (hires), -Dkind=1 (multicolour) or -Dkind=2 (PETSCII)
;        [-Dextras=1] --format plain --outfile IMAGE raster_routine.asm
; The image is C64 memory $0801-$0AFF, 767 bytes. The exporter places the colour tables,
; the base colour and the picture behind it and patches the byte at $0988 (PETSCII
; character set), so every address that it or the timing relies on is asserted below:
; the build stops when one of them moves.
;
; With extras=1 the routine can also play a tune and end on SPACE or fire: the start-up
; calls the tune's init before the picture comes on, and every frame, once the last bar
; line is done, the interrupt goes on to frame_work in the lower border. The exporter arms
; what a program has: the inert "bit" at music_init and music_play becomes "jsr" with the
; tune's addresses, music_song gets the sub-tune, and the "rti" at exit_call becomes the
; "lda #" of the check. Without either it takes the image without extras. Both leave the
; rest of the routine, its timing and its addresses as they are.
;
; Memory the routine reads:
;   $0B01-$0BC8  left border colour of raster lines 51-250 ($0B00 + line - 50)
;   $0C01-$0CC8  right border colour of raster lines 51-250 ($0C00 + line - 50)
;   $0D00        base colour (upper and lower border, lines 251-50)
;   hires        bitmap $2000, screen data $3F40
;   multicolour  bitmap $2000, screen data $3F40, colour data $4328, background $4710
;   PETSCII      screen codes $1000, colour data $13E8, background $17D0
; Zero page: $02 holds a right colour for a few cycles inside the bar loop; $03 is 0
; and is the operand of the patched delays; $04 is $0B, so that the 5-cycle delay's read
; through $03/$04 lands in the left colour page: never a page crossing (with $03 = 0) and
; never an I/O register, which a read can acknowledge.
; Above the image: $C000-$C0FF holds the fade's lookup while the fade runs. The way out
; clears $8004 before its reset.
;
; Cycle numbering: cycles of a raster line count from 1, cycle 1 being the one in which
; the raster counter advances; a PAL line has 63 cycles, the NTSC lines 64 or 65. A
; store writes in its last cycle. On a bad line the processor stops at its first read
; at or after cycle 12 and runs again from cycle 55. "50.20" means line 50, cycle 20.
; Cycle columns below are for a 63-cycle line; "cmp $03" costs 3, 4 or 5 cycles as
; patched, and the cycles after it move on by 1 or 2 on the longer lines.

kind_hires       = 0
kind_multicolour = 1
kind_petscii     = 2

!ifndef kind {
        !error "assemble with -Dkind=0 (hires), 1 (multicolour) or 2 (PETSCII)"
}
!if kind != kind_hires & kind != kind_multicolour & kind != kind_petscii {
        !error "unknown kind ", kind
}
!ifndef extras {
        extras = 0
}

; --- names ---------------------------------------------------------------------------

right_kept      = $02           ; the bad line's right colour, held across one line
delay_operand   = $03           ; 0; the zero-page operand of every patched delay
delay_page      = $04           ; the high byte of the 5-cycle delay's pointer at $03

processor_ddr   = $00
processor_port  = $01
port_roms_in    = $37           ; BASIC, KERNAL and I/O, as RUN leaves them
port_roms_out   = $35           ; I/O only: the processor takes its vectors from RAM
port_outputs    = $2f           ; the memory lines, cassette write and motor as outputs
nmi_ram_vector  = $0318         ; the KERNAL's NMI vector, followed while its ROM is in
vector_nmi      = $fffa
vector_reset    = $fffc
vector_irq      = $fffe

sid_volume      = $d418
cartridge_signature = $8004     ; "CBM80" here makes the reset start a cartridge

screen_matrix   = $0400
color_ram       = $d800

vic_control_1   = $d011         ; bit 7: raster line bit 8; bit 4: display on
vic_raster      = $d012
vic_control_2   = $d016
vic_memory      = $d018
vic_irq_flags   = $d019
vic_irq_enable  = $d01a
vic_sprites_on  = $d015
vic_border      = $d020
vic_background  = $d021

cia1_port_a     = $dc00         ; keyboard rows out; joystick port 2 in
cia1_port_b     = $dc01         ; keyboard columns in
cia1_ddr_a      = $dc02
cia1_ddr_b      = $dc03
cia1_icr        = $dc0d
cia2_port_a     = $dd00         ; bits 0-1: the VIC-II bank, inverted
cia2_ddr_a      = $dd02
cia2_timer_a_lo = $dd04
cia2_timer_a_hi = $dd05
cia2_icr        = $dd0d
cia2_control_a  = $dd0e

table_left      = $0b00         ; indexed by line - 50
table_right     = $0c00
base_color      = $0d00

fade_lookup     = $c000         ; 256 bytes: the fade table for every byte a read may give

; Where the exporter puts the picture data of each kind.
bitmap          = $2000
bitmap_screen   = $3f40
bitmap_color    = $4328
bitmap_background = $4710
petscii_screen  = $1000
petscii_color   = $13e8
petscii_background = $17d0

first_irq_line  = 47            ; stage 1; stage 2 follows in line 48
last_table_index = 200          ; raster line 250

opcode_cmp_zp   = $c5           ; cmp $03     3 cycles, as assembled (63-cycle lines)
opcode_cmp_zpx  = $d5           ; cmp $03,x   4 cycles (64-cycle lines)
opcode_cmp_izy  = $d1           ; cmp ($03),y 5 cycles (65-cycle lines)
opcode_sty_abs  = $8c           ; the armed right-colour store of the pair pass
opcode_bit_abs  = $2c           ; the same three bytes as a 4-cycle read, no store
opcode_rti      = $40           ; the way out's check off: the interrupt ends there

; A count of 9-cycle loop passes from line 0 to line 128 of a 312-line frame with no
; sprites, read modulo 256. With the display on, its ten bad lines in that stretch take
; their share: 78 or 79 on a 63-cycle machine (846 or 847 passes), 107 on a 65-cycle one
; (875). With the display blanked there are none: 128 (896) and 156 or 157 (924, 925).
count_65_cycles = $5e
count_65_cycles_blank = $8e

den_bit         = $10           ; $D011 bit 4: display on

; Pads with zero bytes up to .address; stops the build when the code before has grown
; past it.
!macro place .address {
        !if * > .address {
                !error "code runs ", * - .address, " bytes past ", .address
        }
        !fill .address - *, 0
}

; Stops the build unless the next byte is at .address.
!macro expect .address {
        !if * != .address {
                !error "expected at ", .address, ", found at ", *
        }
}

        * = $0801

; --- BASIC line: 10 SYS 2061 ---------------------------------------------------------

        !word basic_end                 ; link to the (empty) next line
        !word 10                        ; line number
        !byte $9e                       ; SYS
        !text "2061"
        !byte 0                         ; end of line
basic_end
        !word 0                         ; end of program
        +expect $080d

; --- start-up ------------------------------------------------------------------------

start   sei
        ldx #$ff
        txs
        cld
        jsr disable_nmi
        jsr detect_timing
        jsr fade_out
        jsr blank_screen
        jsr copy_screen
!if extras {
        ; The tune's init, once, while the screen is still blanked. It runs with the ROMs
        ; in, as a tune loaded below $A000 expects, and with no CIA interrupt pending,
        ; should it enable interrupts. CIA 1's ports as the keyboard check reads them:
        ; rows out, columns in, as the KERNAL sets them.
        ldx #$ff
        stx cia1_ddr_a
        inx
        stx cia1_ddr_b
        lda #port_roms_in
        sta processor_port
        lda #0                          ; the sub-tune, counted from 0
music_song = * - 1
music_init
        bit+2 0                         ; "jsr init" with music
        sei
        cld
        lda #port_roms_out
        sta processor_port
}
        jsr set_display_mode

        lda #1
        sta vic_irq_enable              ; raster interrupt only
        lda #first_irq_line
        sta vic_raster                  ; bit 8 in $D011 is already 0
        lda #<irq_stage_1
        sta vector_irq
        lda #>irq_stage_1
        sta vector_irq + 1
        lda #$7f
        sta cia2_icr                    ; no CIA 2 source either, and its NMI still held
        inc vic_irq_flags               ; the dummy write acknowledges the VIC
        lda #0
        sta delay_operand
        lda #>table_left
        sta delay_page
        cli
idle    jmp idle                        ; every raster interrupt lands in this jump

; --- disable NMIs --------------------------------------------------------------------
; First both CIAs are silenced and what they have pending acknowledged, so that only
; RESTORE can raise an NMI while the vectors change and no IRQ waits for a CLI. Each vector is written while the processor does
; not follow it: the one under the KERNAL with the ROM in, the KERNAL's RAM vector with
; it out, so an NMI at any moment finds a whole address. From here on the ROMs stay out.
; Then CIA 2 timer A with latch 0 underflows at once and pulls the NMI line. That NMI
; runs into the lone RTI and is never acknowledged (the interrupt control register of
; CIA 2 is not read again), so the line stays low and neither the timer nor RESTORE can
; make the falling edge that starts another NMI.

disable_nmi
        lda #port_roms_in               ; the KERNAL's NMI path, through $0318
        sta processor_port
        lda #port_outputs
        sta processor_ddr
        lda #$7f
        sta cia1_icr                    ; no CIA 1 source raises an IRQ
        sta cia2_icr                    ; no CIA 2 source raises an NMI
        lda #0
        sta cia2_control_a              ; timer A stopped, its latch 0
        sta cia2_timer_a_lo
        sta cia2_timer_a_hi
        lda cia1_icr                    ; what is pending acknowledged: both lines go high
        lda cia2_icr
        lda #<nmi_return
        sta vector_nmi                  ; RAM under the KERNAL: not followed yet
        lda #>nmi_return
        sta vector_nmi + 1
        lda #port_roms_out              ; NMIs now go straight to nmi_return
        sta processor_port
        lda #<nmi_return
        sta nmi_ram_vector              ; no longer followed
        lda #>nmi_return
        sta nmi_ram_vector + 1
        lda #$81
        sta cia2_icr                    ; timer A underflow raises NMI
        lda #1
        sta cia2_control_a              ; start: the NMI follows at once
        rts

; --- timing detection ----------------------------------------------------------------
; Switches the sprites off, whose DMA would take cycles of the count, finds the frame's
; last line by following $D012 up to its wrap, then for 312 lines tells 63 from 65
; cycles per line by counting, and patches the six delays to the line length: 63 cycles
; keep "cmp $03", 64 get "cmp $03,x", 65 get "cmp ($03),y". The display stays as it is:
; on, its bad lines take their share of the count; blanked, there are none, and the
; count has a threshold of its own.

detect_timing
        jsr count_conditions
-       ldx vic_raster                  ; X = the line now running (low byte)
--      cpx vic_raster
        beq --                          ; until the counter steps
        ; Reads the new value again: the counter does not step twice within a few
        ; cycles (only a bad line could delay this read that long, and a second step
        ; there still gives a negative difference). The compare sets N as a
        ; subtraction would, without a carry to set first.
        cpx vic_raster                  ; old - new: -1 for an ordinary step
        bmi -
        ; The counter has wrapped to line 0 and X holds the low byte of the last line:
        ; $37 (312 lines), $06 (263 lines) or $05 (262 lines).
        txa
        and #3
        cmp #2
        beq patch_65                    ; 263 lines: 65 cycles
        bcc patch_64                    ; 262 lines: 64 cycles
        ; 312 lines. Count 9-cycle passes until line 128 begins, against the threshold
        ; of the display as it is in this frame's line $30.
        ldy #count_65_cycles
        lda #den_bit
        bit vic_control_1
        bne +
        ldy #count_65_cycles_blank
+       sty right_kept                  ; free until the raster interrupt runs
        ldx #0
count   inx                             ; 2
        lda vic_raster                  ; 4
        bpl count                       ; 3   = 9 cycles a pass
        cpx right_kept
        bcc detected                    ; 63 cycles: the delays stay as assembled
patch_65
        lda #opcode_cmp_izy
        bne patch                       ; always
patch_64
        lda #opcode_cmp_zpx
patch   sta delay_1
        sta delay_2
        sta delay_3
        sta delay_4
        sta delay_5
        sta delay_6
detected
        rts

; --- wait for a new frame ------------------------------------------------------------
; Returns once the raster counter has wrapped to line 0: waits while bit 8 of the
; counter is 0, then while it is 1.

wait_frame
-       bit vic_control_1
        bpl -
-       bit vic_control_1
        bmi -
        rts

; --- blank the screen ----------------------------------------------------------------
; Display off, so only the border colour shows while the picture data is moved; VIC-II
; bank 0 ($0000-$3FFF), which the picture is laid out for, whatever bank ran before. The
; port's latch gets the bank before its lines become outputs.

blank_screen
        jsr wait_frame
        lda vic_control_1
        and #$e0
        sta vic_control_1
        lda cia2_port_a
        ora #3
        sta cia2_port_a
        lda cia2_ddr_a
        ora #3
        sta cia2_ddr_a
        rts

; --- copy the screen data ------------------------------------------------------------
; 1000 bytes each, in four blocks per index at $000, $100, $200 and $2E8; the last
; block overlaps the third by 24 bytes.

!if kind = kind_petscii {
        screen_source = petscii_screen
        color_source  = petscii_color
        background    = petscii_background
} else {
        screen_source = bitmap_screen
        color_source  = bitmap_color
        background    = bitmap_background
}

!if extras {
; (Here for room: the lower border's code fills the space behind the interrupt.)
; A reset as the machine's own: the raster interrupt off, the SID silent, CIA 2's NMI
; acknowledged so that RESTORE works again, no cartridge signature left in RAM, the ROMs
; in and the KERNAL's reset vector.
reset   lda #0
        sta vic_irq_enable
        sta sid_volume
        sta cartridge_signature
        lda #$7f
        sta cia2_icr
        lda cia2_icr
        lda #port_roms_in
        sta processor_port
        jmp (vector_reset)

exit_armed
        !byte 0
}

; --- the VIC-II as the timing count assumes ------------------------------------------
; Sprites left on by what ran before would take cycles of the count with their DMA. A
; sprite whose DMA has begun goes on for its 21 lines (42 when stretched) whatever $D015
; says; it has ended before the count, which waits for a new frame here and then follows
; a whole frame up to its wrap.

count_conditions
        lda #0
        sta vic_sprites_on
        jmp wait_frame

        +place $093d
copy_screen
        jsr wait_frame
        ldx #0
-       lda screen_source,x
        sta screen_matrix,x
        lda screen_source + $100,x
        sta screen_matrix + $100,x
        lda screen_source + $200,x
        sta screen_matrix + $200,x
        lda screen_source + $2e8,x
        sta screen_matrix + $2e8,x
!if kind != kind_hires {
        lda color_source,x
        sta color_ram,x
        lda color_source + $100,x
        sta color_ram + $100,x
        lda color_source + $200,x
        sta color_ram + $200,x
        lda color_source + $2e8,x
        sta color_ram + $2e8,x
}
        inx
        bne -
!if kind != kind_hires {
        lda background
        sta vic_background
}
        rts

; --- set the display mode ------------------------------------------------------------
; VIC-II bank 0. Vertical scroll 3 puts the bad lines on lines 51 + 8k, which the bar
; loop is built around.

!if kind = kind_hires {
        +place $095e
        mode_control_1 = $3b            ; bitmap, display on, 25 rows, scroll 3
        mode_control_2 = $c8            ; 40 columns, multicolour off
} else if kind = kind_multicolour {
        +place $097f
        mode_control_1 = $3b
        mode_control_2 = $d8            ; 40 columns, multicolour on
} else {
        +place $097f
        mode_control_1 = $1b            ; text, display on, 25 rows, scroll 3
        mode_control_2 = $c8
}
set_display_mode
        jsr wait_frame
        lda #mode_control_1
        sta vic_control_1
!if kind = kind_petscii {
        +expect $0987
        ; Matrix $0400, character ROM at $1000 (upper case and graphics); the exporter
        ; turns the operand at $0988 into $17 for the lower-case set at $1800.
        lda #$15
charset_operand = * - 1
} else {
        lda #screen_matrix >> 6 | bitmap >> 10 ; matrix $0400, bitmap $2000: $18
}
        sta vic_memory
        lda #mode_control_2
        sta vic_control_2
        rts

; --- fade out ------------------------------------------------------------------------
; Sixteen steps, one a frame; in each one the border, the background and all 1024 bytes
; of colour RAM turn one colour darker. A 256-byte lookup built first gives the darker
; colour of every byte a read may give (colour RAM's upper four bits are whatever the
; bus held), so that a byte costs 13 cycles: a step takes about 14,650, which fits the
; 256 lines before the next wait even on a 262 x 64 machine with its bad lines.

        +place $0992                    ; behind the longest display set-up
fade_out
        ldx #0
-       txa
        and #$0f
        tay
        lda fade_table,y
        sta fade_lookup,x
        inx
        bne -
        lda #16                         ; steps left, kept on the stack
step    pha
        jsr wait_frame
        ldy vic_border
        lda fade_lookup,y
        sta vic_border
        ldy vic_background
        lda fade_lookup,y
        sta vic_background
        ldx #0
-       ldy color_ram,x
        lda fade_lookup,y
        sta color_ram,x
        ldy color_ram + $100,x
        lda fade_lookup,y
        sta color_ram + $100,x
        ldy color_ram + $200,x
        lda fade_lookup,y
        sta color_ram + $200,x
        ldy color_ram + $300,x
        lda fade_lookup,y
        sta color_ram + $300,x
        inx
        bne -
        pla
        sec
        sbc #1
        bne step
        rts

fade_table                              ; every colour reaches black within five steps
        !byte  0, 15,  9,  5,  6,  9,  0, 13,  2,  0,  8,  0, 11,  3,  4, 12

; --- raster interrupt, stage 1: line 47 ----------------------------------------------
; No registers are saved: the main program is one jump and needs none. The interrupt
; is raised in cycle 1; the "jmp idle" that sees it ends in cycle 2, 3 or 4, and after
; the 7-cycle interrupt sequence the first instruction here starts in 47.10, 47.11 or
; 47.12. Cycles below count from that start, s.

        +place $0a00
irq_stage_1
        lda #<irq_stage_2               ; s+0   2
        sta vector_irq                  ; s+2   4
        lda #>irq_stage_2               ; s+6   2
        sta vector_irq + 1              ; s+8   4
        inc vic_raster                  ; s+12  6  next interrupt at line 48
        inc vic_irq_flags               ; s+18  6  the dummy write acknowledges
        ; 21 cycles put the no-ops where the next interrupt falls among them on every
        ; line length: the first one starts in 47.59-47.61, 3 to 7 cycles before line
        ; 48 begins.
        ldx #4                          ; s+24  2
-       dex                             ;       2 each
        bne -                           ;       3, 2 the last time: 21 in all
        tsx                             ; s+45  2  stack pointer with this frame only
        cli                             ; s+47  2  takes effect after the next no-op
        ; Interrupts are seen in the first cycle of a no-op, which makes stage 2 start
        ; 7 + 2 cycles after that cycle: in 48.10 or 48.11. On 63-cycle lines the fourth
        ; no-op at the latest is interrupted, on 65-cycle lines the fifth.
        nop                             ; s+49
        nop
        nop
        nop
        nop
        +expect $0a1c

; --- raster interrupt, stage 2: line 48 ----------------------------------------------
; Starts in 48.10 or 48.11 (t below). Removes that last cycle of uncertainty, then keeps
; every instruction in a fixed cycle down to line 250.

irq_stage_2
        txs                             ; t+0   2  drops this interrupt's frame
        ; 41 + 2 cycles and the patched delay put the read of $D012 below on the last
        ; cycle of line 48 or the first of line 49, on every line length.
        ldx #8                          ; t+2   2
-       dex
        bne -                           ;          41 cycles with the ldx
        nop                             ; t+43  2
        +expect $0a23
delay_1 cmp delay_operand               ; t+45  3  one line-length patch before the read
        lda #first_irq_line + 1         ; t+48  2
        ; The read falls in t+53: in 48.63 (still 48) or 49.1 (just changed to 49).
        cmp vic_raster                  ; t+50  4
        ; Taken (3 cycles) only when the read was one cycle early: both ways the next
        ; instruction starts in 49.4.
        beq +                           ; t+54  2/3
+
        ; Lead-in: from 49.4 to 50.20, where the first pair pass starts. Line 49 takes
        ; the shape of a bar line: an unused table read in 53-56, the patched delay in
        ; 57-59, and a read of $D020 in 60-63 where a left colour would be stored, so
        ; the border keeps the base colour through line 50.
        ; 46 + 3 cycles bring the unused table read to 49.53.
        ldx #9                          ; 49.4   2
-       dex
        bne -                           ;          46 cycles with the ldx, to 49.49
        bit delay_operand               ; 49.50  3
        lda table_left,x                ; 49.53  4  X = 0, value unused
        +expect $0a36
delay_2 cmp delay_operand               ; 49.57  3  patched: absorbs line 49's length
        bit vic_border                  ; 49.60  4  no store
        ; 16 + 3 cycles bring the first pair pass to 50.20, its place in every frame.
        ldx #3                          ; 50.1   2  X = 0 again after the loop:
-       dex                             ;          table index of line 50
        bne -                           ;          16 cycles with the ldx, to 50.16
        bit delay_operand               ; 50.17  3

; --- bar loop ------------------------------------------------------------------------
; X = table index of the line now running. $D020 is written twice per line: the right
; colour in cycle 56, just before the right border, and the next line's left colour in
; the last cycle (63, 64 or 65), after the right border, so it covers the horizontal
; blank and the next line's left border. With the patched delay between the two stores
; every pass grows by exactly the lines it covers.
;
; Pair pass: line x, whose next line x + 1 is a bad line, and that bad line. Starts in
; cycle 20 of line x and ends in cycle 17 of line x + 2: 81 cycles running and 43
; halted, plus the 2 cycles the normal pass before it spends branching, two lines.

        +expect $0a42
pair_pass
        ; 16 cycles put the table loads right before the store in 53-56.
        ldy #3                          ; x.20   2
-       dey
        bne -                           ;          16 cycles with the ldy, to x.35
        lda table_right + 1,x           ; x.36   4  the bad line's right colour: no
        sta right_kept                  ; x.40   3  time to fetch it in that line
        ldy table_right,x               ; x.43   4
        inx                             ; x.47   2
        lda table_left,x                ; x.49   4  left colour of the bad line
        +expect $0a53
        ; Armed: "sty $d020", lands in x.56. Line 50, the first pass of a frame, has no
        ; right colour of its own, so the end of the frame leaves these bytes as
        ; "bit $d020" and this pass arms them again for the rest of the frame.
switchable_store
        bit vic_border                  ; x.53   4  (sty) right colour lands in x.56
        +expect $0a56
delay_3 cmp delay_operand               ; x.57   3
        sta vic_border                  ; x.60   4  left colour lands in x.63
        inx                             ; x+1.1  2  now the bad line
        lda table_left,x                ; x+1.3  4
        ldy right_kept                  ; x+1.7  3
        ; Starts in cycle 10; its third read, in cycle 12, is held by the bad line until
        ; cycle 55, so the write falls in cycle 56 as on every other line.
        sty vic_border                  ; x+1.10 4+43  right colour lands in x+1.56
        +expect $0a64
delay_4 cmp delay_operand               ; x+1.57 3
        sta vic_border                  ; x+1.60 4  left colour lands in x+1.63
        lda #opcode_sty_abs             ; x+2.1  2
        sta switchable_store            ; x+2.3  4
        ; 11 more cycles bring the next normal pass to cycle 18.
        nop                             ; x+2.7  2
        nop                             ; x+2.9  2
        nop                             ; x+2.11 2
        bit delay_operand               ; x+2.13 3
        nop                             ; x+2.16 2

; Normal pass: line x, whose next line is not a bad line. Starts in cycle 18 of line x
; with the left colour of x showing; 63 cycles when it loops to itself, 65 when it goes
; on to a pair pass.

        +expect $0a74
normal_pass
        ; 25 cycles put the table loads right before the store in 53-56.
        ldy #4                          ; x.18   2
-       dey
        bne -                           ;          21 cycles with the ldy, to x.38
        nop                             ; x.39   2
        nop                             ; x.41   2
        ldy table_right,x               ; x.43   4
        inx                             ; x.47   2
        lda table_left,x                ; x.49   4  left colour of the next line
        sty vic_border                  ; x.53   4  right colour lands in x.56
        +expect $0a85
delay_5 cmp delay_operand               ; x.57   3
        sta vic_border                  ; x.60   4  left colour lands in x.63
        cpx #last_table_index           ; x+1.1  2
        beq bar_end                     ; x+1.3  2  (3 when taken: the end, in x+1.6)
        txa                             ; x+1.5  2
        and #7                          ; x+1.7  2  0: line 50 + 8k, a bad line next
        nop                             ; x+1.9  2  6 cycles so that the loop back
        nop                             ; x+1.11 2  lands in cycle 18
        nop                             ; x+1.13 2
        bne normal_pass                 ; x+1.15 3  taken: next pass in x+1.18
        beq pair_pass                   ; x+1.17 3  always taken: next pass in x+1.20

; End: X = 200 and the normal pass of line 249 has stored line 250's left colour.
; Starts in 250.6.

        +expect $0a98
bar_end
        ; 37 cycles put the loads right before the store in 53-56.
        ldy #6                          ; 250.6  2
-       dey
        bne -                           ;          31 cycles with the ldy, to 250.36
        nop                             ; 250.37 2
        nop                             ; 250.39 2
        nop                             ; 250.41 2
        ldy table_right,x               ; 250.43 4  right colour of line 250
        inx                             ; 250.47 2
        lda base_color                  ; 250.49 4
        sty vic_border                  ; 250.53 4  right colour lands in 250.56
        +expect $0aaa
delay_6 cmp delay_operand               ; 250.57 3
        sta vic_border                  ; 250.60 4  base colour lands in 250.63 and
                                        ;           stays up to the end of line 50
        lda #opcode_bit_abs
        sta switchable_store            ; disarmed for line 50 of the next frame
        lda #first_irq_line
        sta vic_raster
        lda #<irq_stage_1
        sta vector_irq
        lda #>irq_stage_1
        sta vector_irq + 1
        inc vic_irq_flags               ; the dummy write acknowledges
!if extras {
        jmp frame_work
} else {
        rti                             ; to "jmp idle", with stage 1's frame
}

; --- NMI ------------------------------------------------------------------------------

        +place $0ac9
nmi_return
        rti

!if extras {
; --- the lower border: music and the way out ------------------------------------------
; From line 251 on, after the base colour store; stage 1's interrupt comes in line 47 and
; must find the idle loop's jump, so the play routine has the lines up to there. It runs
; with the ROMs in, as it was called for its init; whatever it does to the zero-page
; bytes of the delays is undone after it.

frame_work
        lda #port_roms_in
        sta processor_port
music_play
        bit+2 0                         ; "jsr play" with music
        lda #port_roms_out
        sta processor_port
        lda #0
        sta delay_operand
        lda #>table_left
        sta delay_page

; SPACE (row 7, column 4 of the keyboard) or fire on joystick port 2 (line 4 of CIA 1
; port A) resets the machine; a key or button held down since the start counts only once
; it has been let go. As assembled the check's first byte is "rti", which ends the
; interrupt here; the exporter makes it the "lda #" it stands for.
exit_call
        !byte opcode_rti, $7f           ; "lda #$7f" with the way out: row 7 only
        sta cia1_port_a
        lda cia1_port_b
        and cia1_port_a
        and #$10
        beq +
        sta exit_armed                  ; let go: a press from now on counts
        rti                             ; to "jmp idle", with stage 1's frame
+       ora exit_armed
        beq +
        jmp reset
+       rti

}

        +place $0b00                    ; the image ends at $0AFF: 767 bytes
