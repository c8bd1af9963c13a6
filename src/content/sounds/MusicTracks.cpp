/*
 * Composes three music loops as plain data: each function fills a fresh MusicTrack and returns it
 * by value, with no state shared between them and no sound made here. Every track is 16 bars long,
 * and its chord and pattern lists hold one, two, four or eight entries' worth of bars that divide
 * 16 evenly, so the loop point falls on a pattern boundary. Melodic bars need sixteen tokens split
 * by spaces, while drum bars need sixteen characters with no spaces. The lead names fixed notes
 * but bass, chords and arpeggio follow the progression, so a changed chord moves those three and
 * leaves the tune behind.
 */
#include "content/sounds/MusicTracks.h"

namespace ka::content {

MusicTrack MusicTracks::lobby() {
    MusicTrack track;
    track.name = "music_lobby";
    track.tempo = 116.0f;
    // Eight chords go round twice in 16 bars. At 116 beats per minute the loop lasts 16 * 4 * 60 /
    // 116, about 33.1 seconds.
    track.bars = 16;
    track.progression = {"C", "G", "Am", "F", "C", "G", "F", "G"};

    track.bass.instrument = {.waveform = Waveform::Saw,
                             .sineLevel = 0.6f,
                             .envelope = {0.003f, 0.25f, 0.5f, 0.06f},
                             .cutoff = 450.0f,
                             .cutoffEnvelope = 900.0f,
                             .gain = 0.315f};
    // Degrees rather than notes let two bars serve the whole progression: under "Am", 1 is A, 3 is
    // C and 5 is E. The second bar differs only in its second half, which climbs 1, 3, 5, 8.
    track.bass.bars = {"1 . 1 . 8 . 1 . 1 . 1 . 5 . 8 .", "1 . 1 . 8 . 1 . 1 . 3 . 5 . 8 ."};

    // Short keyboard stabs on the offbeats give the lobby its bounce.
    track.chords.instrument = {.waveform = Waveform::Saw,
                               .detuneCents = 9.0f,
                               .envelope = {0.003f, 0.22f, 0.15f, 0.08f},
                               .cutoff = 900.0f,
                               .cutoffEnvelope = 2000.0f,
                               .gain = 0.195f};
    // Each 'x' with its '-' lasts two sixteenths, about 0.26 seconds at this tempo. The dots
    // silence the beats themselves.
    track.chords.bars = {". . x - . . x - . . x - . . x -"};

    track.lead.instrument = {.waveform = Waveform::Square,
                             .pulseWidth = 0.5f,
                             .envelope = {0.006f, 0.2f, 0.6f, 0.09f},
                             .cutoff = 2500.0f,
                             .cutoffEnvelope = 2500.0f,
                             .vibratoDepth = 0.15f,
                             .vibratoRate = 5.5f,
                             .gain = 0.32f};
    track.lead.pan = -0.15f;
    // Eight bars, matching the eight chords one for one. Keep both lists the same length, or the
    // tune drifts against the harmony.
    track.lead.bars = {
        "E5 - - G5 - - A5 - G5 - E5 - D5 - C5 -", "D5 - - - B4 - D5 - G5 - - - . . . .",
        "C5 - E5 - A5 - - - G5 - E5 - C5 - E5 -", "F5 - - - E5 - D5 - C5 - - - . . A4 -",
        "E5 - - G5 - - C6 - B5 - G5 - E5 - G5 -", "D6 - - - B5 - G5 - D5 - - - G5 - A5 -",
        "A5 - - - G5 - F5 - E5 - - - D5 - C5 -",  "D5 - - - - - - - G4 - B4 - D5 - G5 -",
    };
    // The tune rests in bars 9 to 12, just after the arpeggio has come in at bar 9, and both play
    // from bar 13 on.
    track.lead.arrangement = "xxxxxxxx....xxxx";

    track.arpeggio.instrument = {.waveform = Waveform::Triangle,
                                 .envelope = {0.002f, 0.12f, 0.0f, 0.05f},
                                 .cutoff = 6000.0f,
                                 .gain = 0.208f};
    track.arpeggio.pan = 0.35f;
    track.arpeggio.bars = {"x . x . x . x . x . x . x . x .", "x . x . x . x . x x x . x . x x"};
    track.arpeggio.arrangement = "........xxxxxxxx";

    // The second bar adds a kick two steps before the bar line, which leads into the next bar.
    track.drums.kick = {"x.......x.x.....", "x.......x.x...x."};
    track.drums.snare = {"....x.......x..."};
    track.drums.hats = {"x.x.x.x.x.x.x.o."};
    track.drums.snareFill = "....x.......x.oo";
    // Bars 4, 8, 12 and 16 play the snare fill, whose two soft hits on the last two steps lead
    // into the next phrase.
    track.drums.fillEvery = 4;
    // Three sixteenths at 116 beats per minute put the repeats about 0.39 seconds apart, between
    // the eighth notes that the tune mostly moves in.
    track.leadEchoSteps = 3.0f;
    return track;
}

MusicTrack MusicTracks::battle() {
    MusicTrack track;
    track.name = "music_battle";
    track.tempo = 132.0f;
    // At 132 beats per minute the 16 bars last about 29.1 seconds.
    track.bars = 16;
    // The major E at the end of each phrase (the raised seventh) pulls hard back to A minor.
    track.progression = {"Am", "F", "C", "G", "Am", "F", "G", "E"};

    track.bass.instrument = {.waveform = Waveform::Saw,
                             .sineLevel = 0.7f,
                             .envelope = {0.002f, 0.15f, 0.55f, 0.04f},
                             .cutoff = 380.0f,
                             .cutoffEnvelope = 1400.0f,
                             .gain = 0.3f};
    // The second bar ends on two roots in a row without a rest, a push into the next chord.
    track.bass.bars = {"1 . 1 . 8 . 1 . 1 . 1 . 8 . 5 .", "1 . 1 . 8 . 1 . 1 . 5 . 8 . 1 1"};

    track.chords.instrument = {.waveform = Waveform::Saw,
                               .detuneCents = 12.0f,
                               .envelope = {0.08f, 0.5f, 0.75f, 0.3f},
                               .cutoff = 700.0f,
                               .cutoffEnvelope = 900.0f,
                               .gain = 0.17f};
    // One strike held for the whole bar, about 1.8 seconds, makes a pad where the lobby has stabs.
    // The chord changes only at the bar line.
    track.chords.bars = {"x - - - - - - - - - - - - - - -"};

    track.lead.instrument = {.waveform = Waveform::Saw,
                             .detuneCents = 8.0f,
                             .envelope = {0.01f, 0.2f, 0.7f, 0.1f},
                             .cutoff = 1800.0f,
                             .cutoffEnvelope = 2500.0f,
                             .vibratoDepth = 0.2f,
                             .vibratoRate = 6.0f,
                             .gain = 0.4f};
    track.lead.pan = -0.1f;
    // The last bar's G#5 is the third of the progression's closing E major. If that chord becomes
    // minor, this note has to become G5 with it.
    track.lead.bars = {
        "A4 - - - C5 - E5 - A5 - - - G5 - E5 -", "F5 - - - E5 - C5 - A4 - - - C5 - D5 -",
        "E5 - - - G5 - E5 - C5 - - - E5 - G5 -", "D5 - - - - - B4 - G4 - - - B4 - D5 -",
        "E5 - - - A5 - - - B5 - C6 - B5 - A5 -", "A5 - - - F5 - - - C5 - F5 - A5 - C6 -",
        "B5 - - - G5 - - - D5 - G5 - B5 - D6 -", "E6 - - - - - - - G#5 - - - B5 - - -",
    };
    // Sixteen 'x' mean the same as an empty arrangement: the lead plays throughout.
    track.lead.arrangement = "xxxxxxxxxxxxxxxx";

    track.arpeggio.instrument = {.waveform = Waveform::Square,
                                 .pulseWidth = 0.3f,
                                 .envelope = {0.002f, 0.09f, 0.0f, 0.04f},
                                 .cutoff = 2500.0f,
                                 .cutoffEnvelope = 2000.0f,
                                 .gain = 0.13f};
    track.arpeggio.pan = 0.4f;
    track.arpeggio.bars = {"x x x x x x x x x x x x x x x x"};
    track.arpeggio.arrangement = "........xxxxxxxx";

    track.drums.kick = {"x...x...x...x..."};
    track.drums.snare = {"....x.......x..."};
    // Full hits on the eighths alternate with soft ones between them, and the last step opens the
    // hat.
    track.drums.hats = {"xcxcxcxcxcxcxcxo"};
    track.drums.kickFill = "x...x...x.x.x...";
    track.drums.snareFill = "....x...x.o.xxxx";
    // The fills fall in bars 8 and 16, under the E major that ends each round of the eight chords.
    track.drums.fillEvery = 8;
    track.leadEchoSteps = 3.0f;
    track.leadEchoFeedback = 0.35f;
    return track;
}

MusicTrack MusicTracks::showdown() {
    MusicTrack track;
    track.name = "music_showdown";
    track.tempo = 160.0f;
    // At 160 beats per minute the 16 bars last exactly 24 seconds.
    track.bars = 16;
    // B major (the dominant) closes every phrase; the F is a borrowed flat second for menace.
    track.progression = {"Em", "C", "Am", "B", "Em", "C", "F", "B"};

    // A relentless sixteenth-note ostinato.
    track.bass.instrument = {.waveform = Waveform::Saw,
                             .sineLevel = 0.6f,
                             .envelope = {0.002f, 0.08f, 0.35f, 0.03f},
                             .cutoff = 320.0f,
                             .cutoffEnvelope = 1800.0f,
                             .gain = 0.285f};
    // Two bars against eight chords put the second pattern under C and B each time. Its 3 is read
    // from the chord, so it sounds E under C and D# under B.
    track.bass.bars = {"1 1 8 1 1 1 8 1 1 1 8 1 5 1 8 1", "1 1 8 1 1 1 8 1 5 5 8 5 3 3 8 3"};

    track.chords.instrument = {.waveform = Waveform::Saw,
                               .detuneCents = 14.0f,
                               .envelope = {0.004f, 0.3f, 0.3f, 0.12f},
                               .cutoff = 800.0f,
                               .cutoffEnvelope = 2200.0f,
                               .gain = 0.135f};
    // The stabs fall on steps 0, 6 and 10, counting from 0. Both kick patterns also hit there, so
    // move them together.
    track.chords.bars = {"x - . . . . x - . . x - . . . ."};

    track.lead.instrument = {.waveform = Waveform::Square,
                             .pulseWidth = 0.25f,
                             .envelope = {0.004f, 0.15f, 0.65f, 0.07f},
                             .cutoff = 2200.0f,
                             .cutoffEnvelope = 3000.0f,
                             .vibratoDepth = 0.12f,
                             .vibratoRate = 7.0f,
                             .gain = 0.256f};
    track.lead.pan = -0.1f;
    // The last bar climbs B4, D#5, F#5, A5: the tones of B major plus its seventh, which the plain
    // "B" in the progression leaves out.
    track.lead.bars = {
        "E5 - B4 - E5 - G5 - F#5 - E5 - D#5 - E5 -", "G5 - - - E5 - C5 - E5 - G5 - C6 - B5 -",
        "A5 - - - E5 - C5 - A4 - C5 - E5 - A5 -",    "B5 - - - - - A5 - G5 - F#5 - D#5 - - -",
        "E5 G5 B5 E6 - - D6 - B5 - G5 - E5 - - -",   "C6 - B5 - G5 - E5 - G5 - - - C6 - E6 -",
        "F5 - A5 - C6 - - - A5 - F5 - C5 - A4 -",    "B4 - D#5 - F#5 - A5 - B5 - - - - - . .",
    };
    // The lead waits out the first four bars while the arpeggio plays. They swap for bars 5 to 8
    // and join from bar 9, so one of them is always heard.
    track.lead.arrangement = "....xxxxxxxxxxxx";

    track.arpeggio.instrument = {.waveform = Waveform::Saw,
                                 .envelope = {0.002f, 0.07f, 0.0f, 0.04f},
                                 .cutoff = 1500.0f,
                                 .cutoffEnvelope = 3500.0f,
                                 .gain = 0.117f};
    track.arpeggio.pan = 0.45f;
    track.arpeggio.bars = {"x x x x x x x x x x x x x x x x"};
    track.arpeggio.arrangement = "xxxx....xxxxxxxx";

    track.drums.kick = {"x..x..x...x..x..", "x..x..x...x.x.x."};
    track.drums.snare = {"....x.......x..."};
    track.drums.hats = {"xcxcxcxcxcxcxcxc"};
    track.drums.snareFill = "....x...x.xxxxxx";
    // Every fourth bar is a B major bar, so the snare roll builds on the chord that leads back to
    // E minor.
    track.drums.fillEvery = 4;
    track.drums.hatPan = 0.3f;
    // Two sixteenths at this tempo are 0.1875 seconds, an eighth note, so the repeats land on the
    // grid of the tune.
    track.leadEchoSteps = 2.0f;
    track.leadEchoFeedback = 0.25f;
    track.leadEchoLevel = 0.3f;
    return track;
}

} // namespace ka::content
