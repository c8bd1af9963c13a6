/*
 * Turns a track written as text steps into a clip that loops. Drum hits are synthesized first;
 * then, bar by bar, each part's text is split into steps, which become pitches and are mixed in at
 * their frames. The lead collects in a buffer of its own, so that its echo can run over the whole
 * line before joining the mix. Folding the tail, normalizing and making the clip come last, in
 * that order. Malformed bars and steps are logged and left silent while the rest plays on.
 */
#include "content/sounds/MusicRenderer.h"

#include "content/sounds/DrumKit.h"
#include "content/sounds/Echo.h"
#include "content/sounds/NoteNames.h"
#include "content/sounds/SampleBuffer.h"
#include "platform/log/Log.h"

#include <fmt/format.h>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>

namespace ka::content {
namespace {

// Four steps make a beat, so a bar is four beats long.
constexpr int kSteps = 16;
// Long enough for the last bar's echoes and releases to die away before they are folded back.
constexpr float kTailSeconds = 3.0f;
// Registers: the bass root lies in C2..B2, chord tones in G3..F#4, arpeggios start from C4..B4.
constexpr int kBassLow = 36;
constexpr int kChordLow = 55;
constexpr int kArpeggioLow = 60;

// Renders one track; holds what every part needs.
class TrackRenderer {
public:
    // The initializers depend on the order in which the fields are declared: m_loopFrames sizes
    // m_mix, which sizes m_lead. At tempo 120 a step lasts 60 / 120 / 4 = 0.125 s. The track is
    // held by reference and must outlive the renderer.
    explicit TrackRenderer(const MusicTrack& track)
        : m_track(track), m_stepSeconds(60.0f / track.tempo / 4.0f),
          m_loopFrames(MusicRenderer::loopFrames(track)),
          m_mix(MusicRenderer::kChannels, m_loopFrames + SampleBuffer::frameAt(kTailSeconds)),
          m_lead(1, m_mix.frames()) {
        for (const std::string& name : track.progression) {
            const std::optional<Chord> chord = NoteNames::chord(name);
            if (!chord) {
                Log::error(fmt::format("Music '{}': '{}' is not a chord", track.name, name));
            }
            // A name that cannot be read still takes a place, so the chords after it stay on their
            // own bars.
            m_chords.push_back(chord.value_or(Chord{}));
        }
    }

    // Callable only on an rvalue because it moves the mix away: a renderer works once. The drum
    // hits must be ready before the first bar, since drums() only mixes those recordings.
    engine::AudioClipPtr render() && {
        renderDrumHits();
        for (int bar = 0; bar < m_track.bars; ++bar) {
            // The progression repeats: with four chords, bar 5 (counted from 0) takes chord 1. The
            // test for an empty one avoids a modulo by zero.
            const Chord& chord = m_chords.empty() ? kSilentChord : m_chords[bar % m_chords.size()];
            bass(bar, chord);
            chords(bar, chord);
            lead(bar);
            arpeggio(bar, chord);
            drums(bar);
        }
        // Waits until all bars are written, because the echo carries its state from one sample to
        // the next.
        mixLead();
        // Folding adds the tail onto the start and can raise the peak there, so it has to come
        // before normalizing.
        m_mix.foldTail(m_loopFrames);
        m_mix.normalize(0.89f, 0.6f);
        return std::move(m_mix).toClip(m_track.name);
    }

private:
    using Log = engine::Log;
    static inline const Chord kSilentChord{};
    static inline const std::string kNoFill;

    // Counts from the start of the track instead of adding up rounded bar lengths, so notes do not
    // drift. At 0.125 s a step, bar 2, step 4 is step 36, or 4.5 s in.
    std::size_t frameOf(int bar, float step) const {
        return SampleBuffer::frameAt((static_cast<float>(bar * kSteps) + step) * m_stepSeconds);
    }

    // An empty arrangement plays in every bar. Otherwise each character stands for one bar, and
    // the part rests past the end of the text: "xx.x" plays bars 0, 1 and 3 only.
    static bool plays(const std::string& arrangement, int bar) {
        return arrangement.empty() || (static_cast<std::size_t>(bar) < arrangement.size() &&
                                       arrangement[static_cast<std::size_t>(bar)] == 'x');
    }

    // The steps of `part`'s bar for track bar `bar`, or none when it rests there or is malformed.
    std::vector<std::string_view> stepsOf(const MusicPart& part, const char* what, int bar) const {
        if (part.bars.empty() || !plays(part.arrangement, bar)) {
            return {};
        }
        // The pattern is chosen by the track's bar number, so resting does not shift it: with two
        // texts, bar 5 uses text 1 whether or not bar 4 was played.
        const std::string& text = part.bars[static_cast<std::size_t>(bar) % part.bars.size()];
        // The steps are views into the track's own text and stay valid only as long as it does.
        std::vector<std::string_view> steps;
        std::string_view rest = text;
        while (!rest.empty()) {
            const std::size_t start = rest.find_first_not_of(' ');
            if (start == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(start);
            // After the last step find() returns npos, which min() turns into the length of what
            // is left.
            const std::size_t end = std::min(rest.find(' '), rest.size());
            steps.push_back(rest.substr(0, end));
            rest.remove_prefix(end);
        }
        // Drops the whole bar when the count is wrong. eachNote() relies on this, as it looks
        // ahead up to kSteps and not to the size of the list.
        if (steps.size() != kSteps) {
            Log::error(fmt::format("Music '{}': a {} bar has {} steps instead of {}: '{}'", m_track.name,
                                   what, steps.size(), kSteps, text));
            return {};
        }
        return steps;
    }

    // Calls play(step, token, held seconds) for every note that starts in `steps`.
    template <typename Play>
    void eachNote(const std::vector<std::string_view>& steps, Play&& play) const {
        for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
            const std::string_view token = steps[static_cast<std::size_t>(i)];
            // A "." is a rest, and a "-" was already counted into the note before it. A "-" with
            // no note before it in the bar is therefore silent.
            if (token == "-" || token == ".") {
                continue;
            }
            int length = 1;
            // The search stops at the bar line, so no note is held into the next bar. A note on
            // step 14 followed by "-" has length 2 and, at 0.125 s a step, is held 1.85 * 0.125 =
            // 0.231 s.
            while (i + length < kSteps && steps[static_cast<std::size_t>(i + length)] == "-") {
                ++length;
            }
            // Notes let go a little before their last step ends, so repeated notes stay distinct.
            play(i, token, (static_cast<float>(length) - 0.15f) * m_stepSeconds);
        }
    }

    void bass(int bar, const Chord& chord) {
        const MusicPart& part = m_track.bass;
        eachNote(stepsOf(part, "bass", bar), [&](int step, std::string_view token, float held) {
            // Digits pick tones of the bar's chord, so one pattern follows the whole progression.
            // A tone the chord lacks, such as "7" on a chord of three tones, fails its size test
            // and ends in the error branch.
            int interval = 0;
            if (token == "1") {
                interval = 0;
            } else if (token == "3" && chord.intervals.size() > 1) {
                interval = chord.intervals[1];
            } else if (token == "5" && chord.intervals.size() > 2) {
                interval = chord.intervals[2];
            } else if (token == "7" && chord.intervals.size() > 3) {
                interval = chord.intervals[3];
            } else if (token == "8") {
                interval = 12;
            } else {
                Log::error(
                    fmt::format("Music '{}': '{}' is not a bass step of the chord", m_track.name, token));
                return;
            }
            const float midi = static_cast<float>(kBassLow + chord.root + interval);
            playNote(part.instrument, m_mix, frameOf(bar, static_cast<float>(step)), midi, held, part.pan);
        });
    }

    void chords(int bar, const Chord& chord) {
        const MusicPart& part = m_track.chords;
        eachNote(stepsOf(part, "chord", bar), [&](int step, std::string_view token, float held) {
            if (token != "x") {
                Log::error(fmt::format("Music '{}': '{}' is not a chord step", m_track.name, token));
                return;
            }
            const std::size_t tones = chord.intervals.size();
            for (std::size_t i = 0; i < tones; ++i) {
                // Every tone folded into one octave gives close voicings that move little from chord to
                // chord.
                const int pitch = (chord.root + chord.intervals[i]) % 12;
                // Finds the one note from 55 to 66 with this pitch class. As 55 % 12 is 7, class 4
                // gives 55 + (4 - 7 + 12) % 12 = 64, and class 7 gives 55 itself. Adding 12 keeps
                // the remainder from going negative.
                const int midi = kChordLow + (pitch - kChordLow % 12 + 12) % 12;
                // Fans the tones out around the part's pan: three tones land at -0.3, 0 and +0.3
                // from it. A single tone stays in the middle, which also avoids dividing by zero.
                const float spread = tones > 1 ? static_cast<float>(i) / static_cast<float>(tones - 1) : 0.5f;
                playNote(part.instrument, m_mix, frameOf(bar, static_cast<float>(step)),
                         static_cast<float>(midi), held, part.pan + 0.6f * (spread - 0.5f));
            }
        });
    }

    void lead(int bar) {
        const MusicPart& part = m_track.lead;
        eachNote(stepsOf(part, "lead", bar), [&](int step, std::string_view token, float held) {
            const std::optional<int> midi = NoteNames::midi(token);
            if (!midi) {
                Log::error(fmt::format("Music '{}': '{}' is not a note", m_track.name, token));
                return;
            }
            // Goes to the lead's own buffer without a pan; mixLead() places it later.
            playNote(part.instrument, m_lead, frameOf(bar, static_cast<float>(step)),
                     static_cast<float>(*midi), held, 0.0f);
        });
    }

    void arpeggio(int bar, const Chord& chord) {
        const MusicPart& part = m_track.arpeggio;
        std::vector<int> climb;
        // Lists the chord's tones over two octaves: root 0 with intervals 0, 4, 7 gives 60, 64,
        // 67, 72, 76, 79.
        for (int octave = 0; octave < 2; ++octave) {
            for (int interval : chord.intervals) {
                climb.push_back(kArpeggioLow + chord.root + interval + 12 * octave);
            }
        }
        // Advances per note played and not per step, so rests skip no tone; each bar starts again
        // from the first.
        std::size_t next = 0;
        eachNote(stepsOf(part, "arpeggio", bar), [&](int step, std::string_view token, float held) {
            if (token != "x" || climb.empty()) {
                Log::error(fmt::format("Music '{}': '{}' is not an arpeggio step", m_track.name, token));
                return;
            }
            const float midi = static_cast<float>(climb[next++ % climb.size()]);
            playNote(part.instrument, m_mix, frameOf(bar, static_cast<float>(step)), midi, held, part.pan);
        });
    }

    // The drum line of `bar` for one drum, or empty when it is malformed.
    const std::string* drumLine(const std::vector<std::string>& lines, const std::string& fill, int bar,
                                const char* what) const {
        const DrumPart& drums = m_track.drums;
        // Fills close each group of bars: with fillEvery 4 they fall on bars 3, 7 and 11, counted
        // from 0. Testing fillEvery first avoids a modulo by zero, and a drum without a fill keeps
        // its usual line.
        const bool isFill = drums.fillEvery > 0 && (bar + 1) % drums.fillEvery == 0 && !fill.empty();
        // A drum without lines is simply not used, so nothing is logged; its fill can still play.
        if (!isFill && lines.empty()) {
            return nullptr;
        }
        const std::string& line = isFill ? fill : lines[static_cast<std::size_t>(bar) % lines.size()];
        if (line.size() != kSteps) {
            Log::error(fmt::format("Music '{}': a {} bar has {} steps instead of {}: '{}'", m_track.name,
                                   what, line.size(), kSteps, line));
            return nullptr;
        }
        return &line;
    }

    void drums(int bar) {
        const DrumPart& drums = m_track.drums;
        if (!plays(drums.arrangement, bar)) {
            return;
        }
        if (const std::string* line = drumLine(drums.kick, drums.kickFill, bar, "kick")) {
            for (int step = 0; step < kSteps; ++step) {
                const char hit = (*line)[static_cast<std::size_t>(step)];
                if (hit == 'x' || hit == 'o') {
                    // An 'o' is a softer hit on the kick and the snare; other characters are
                    // rests.
                    m_mix.mix(m_kick, frameOf(bar, static_cast<float>(step)), hit == 'x' ? 1.0f : 0.6f, 0.0f);
                }
            }
        }
        if (const std::string* line = drumLine(drums.snare, drums.snareFill, bar, "snare")) {
            for (int step = 0; step < kSteps; ++step) {
                const char hit = (*line)[static_cast<std::size_t>(step)];
                if (hit == 'x' || hit == 'o') {
                    m_mix.mix(m_snare, frameOf(bar, static_cast<float>(step)), hit == 'x' ? 1.0f : 0.45f,
                              -0.05f);
                }
            }
        }
        if (const std::string* line = drumLine(drums.hats, kNoFill, bar, "hi-hat")) {
            for (int step = 0; step < kSteps; ++step) {
                const char hit = (*line)[static_cast<std::size_t>(step)];
                // The letters mean something else for hats: 'o' is the open hat at full level, and
                // 'c' a softer closed one.
                if (hit == 'x' || hit == 'c' || hit == 'o') {
                    m_mix.mix(hit == 'o' ? m_openHat : m_closedHat, frameOf(bar, static_cast<float>(step)),
                              hit == 'c' ? 0.55f : 1.0f, drums.hatPan);
                }
            }
        }
    }

    // Notes recur all through a loop (a bass line is a handful of notes), so each distinct one is
    // synthesized once and mixed in wherever it plays: this is most of what keeps start-up quick.
    void playNote(const Instrument& instrument, SampleBuffer& out, std::size_t frame, float midi, float held,
                  float pan) {
        // The instrument is identified by its address, which holds because the parts belong to the
        // track. Pan and position are not in the key, since they are applied only when the note is
        // mixed in.
        const auto key = std::make_tuple(&instrument, midi, held);
        auto found = m_notes.find(key);
        if (found == m_notes.end()) {
            // The extra frame means the buffer is not empty even when the length rounds to 0.
            SampleBuffer note(1, SampleBuffer::frameAt(instrument.envelope.length(held)) + 1);
            instrument.play(note, 0, midi, held);
            found = m_notes.emplace(key, std::move(note)).first;
        }
        out.mix(found->second, frame, 1.0f, pan);
    }

    // Drum-machine style: one recorded hit of each drum, replayed at different levels.
    void renderDrumHits() {
        DrumKit::kick(m_kick, 0, 1.0f);
        DrumKit::snare(m_snare, 0, 1.0f);
        DrumKit::hat(m_closedHat, 0, 1.0f, false, 0.0f);
        DrumKit::hat(m_openHat, 0, 1.0f, true, 0.0f);
    }

    // The lead goes through its echo, which answers from the other side.
    void mixLead() {
        const MusicPart& part = m_track.lead;
        // The delay is given in steps, so repeats stay in time at any tempo: 3 steps of 0.125 s
        // make 0.375 s.
        Echo echo(m_track.leadEchoSteps * m_stepSeconds, m_track.leadEchoFeedback, SampleBuffer::kSampleRate);
        // Runs through the tail as well, so that repeats after the last bar are folded back too.
        for (std::size_t i = 0; i < m_lead.frames(); ++i) {
            const float dry = m_lead.sample(i, 0);
            m_mix.add(i, dry, part.pan);
            // A lead at 0.2 is answered from -0.5, and a centred one from -0.3.
            m_mix.add(i, echo.process(dry) * m_track.leadEchoLevel, -part.pan - 0.3f);
        }
    }

    const MusicTrack& m_track;
    const float m_stepSeconds;
    const std::size_t m_loopFrames;
    SampleBuffer m_mix;
    SampleBuffer m_lead;
    std::vector<Chord> m_chords;
    std::map<std::tuple<const Instrument*, float, float>, SampleBuffer> m_notes;
    // Each recording has room for the longest drum, so no hit is cut short.
    SampleBuffer m_kick{1, SampleBuffer::frameAt(DrumKit::kLength)};
    SampleBuffer m_snare{1, SampleBuffer::frameAt(DrumKit::kLength)};
    SampleBuffer m_closedHat{1, SampleBuffer::frameAt(DrumKit::kLength)};
    SampleBuffer m_openHat{1, SampleBuffer::frameAt(DrumKit::kLength)};
};

} // namespace

std::size_t MusicRenderer::loopFrames(const MusicTrack& track) {
    // What rings on past the last bar is folded back onto the start: the loop is its bars long.
    return SampleBuffer::frameAt(loopSeconds(track));
}

// Each call gets a fresh renderer, so cached notes and buffers never pass from one track to
// another.
engine::AudioClipPtr MusicRenderer::render(const MusicTrack& track) {
    return TrackRenderer(track).render();
}

} // namespace ka::content
