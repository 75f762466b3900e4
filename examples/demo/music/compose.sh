#!/usr/bin/env bash
# Composes the example demo's music with sox's synthesiser and encodes it with oggenc:
#   compose.sh OUTPUT.ogg
# 46 seconds at 120 beats a minute (a bar every 2 seconds), A minor, the chords Am F C G one bar
# each: a pad alone, then bass and drums join, then an arpeggio, then the pad and bass fade out.
# Every sound is generated here; sox -R keeps the noise of the hi-hat the same on every run.
set -euo pipefail
out=$(realpath -m "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

rate=44100
bar=2        # seconds
beat=0.5
eighth=0.25
sixteenth=0.125
make() { sox -R "$@"; }

# Chord tones as note names sox understands (A4 = 440 Hz).
declare -A pad=([Am]="A3 C4 E4" [F]="F3 A3 C4" [C]="G3 C4 E4" [G]="G3 B3 D4")
declare -A root=([Am]=A1 [F]=F1 [C]=C2 [G]=G1)
declare -A arp=([Am]="A4 C5 E5 A5 E5 C5 A4 E4" [F]="F4 A4 C5 F5 C5 A4 F4 C4"
                [C]="G4 C5 E5 G5 E5 C5 G4 E4" [G]="G4 B4 D5 G5 D5 B4 G4 D4")
chords=(Am F C G)

silence() { make -n -r $rate -c 1 "$1" trim 0 "$2"; }

for chord in "${chords[@]}"; do
    # Pad: three soft sawtooth voices, filtered and swelling over the bar.
    read -r a b c <<<"${pad[$chord]}"
    make -r $rate -c 3 -n "pad_$chord.wav" synth $bar sawtooth "$a" sawtooth "$b" sawtooth "$c" remix -
    make "pad_$chord.wav" "pad_${chord}_f.wav" vol 0.3 lowpass 900 tremolo 0.5 30 fade t 0.3 $bar 0.4
    mv "pad_${chord}_f.wav" "pad_$chord.wav"

    # Bass: a plucked root on every eighth note.
    make -r $rate -c 1 -n "bass_note.wav" synth $eighth pluck "${root[$chord]}" fade 0 $eighth 0.05
    make "bass_note.wav" "bass_$chord.wav" repeat 7 vol 0.8 lowpass 600

    # Arpeggio: square-wave sixteenths up and down the chord, twice per bar.
    files=()
    for n in ${arp[$chord]} ${arp[$chord]}; do
        make -r $rate -c 1 -n "arp_$n.wav" synth $sixteenth square "$n" fade 0 $sixteenth 0.08
        files+=("arp_$n.wav")
    done
    make "${files[@]}" "arp_$chord.wav" vol 0.16 lowpass 2500
done

# Drums: a falling-sine kick on each beat, a noise hi-hat on each off-beat.
make -r $rate -c 1 -n kick.wav synth $beat sine 150:40 fade 0 0.2 0.15 vol 1.0
make -r $rate -c 1 -n hat_hit.wav synth 0.05 whitenoise vol 0.25 highpass 6000 fade 0 0.05 0.04
silence hat_gap.wav $eighth
make hat_gap.wav hat_hit.wav hat_beat.wav pad 0 0.2  # the off-beat hit, then the rest of the beat
make -m kick.wav hat_beat.wav drum_beat.wav
make drum_beat.wav drums.wav repeat 3
silence rest.wav $bar

# The arrangement: which instruments play in each of the 23 bars.
bars=23
track() { # track NAME FIRST LAST: the instrument's bars FIRST..LAST (1-based), silence elsewhere
    local name=$1 first=$2 last=$3 files=()
    for ((i = 1; i <= bars; i++)); do
        local chord=${chords[$(((i - 1) % 4))]}
        if ((i >= first && i <= last)); then
            if [[ $name == drums ]]; then files+=(drums.wav); else files+=("${name}_$chord.wav"); fi
        else
            files+=(rest.wav)
        fi
    done
    make "${files[@]}" "track_$name.wav"
}
track pad 1 23
track bass 5 23
track drums 5 20
track arp 9 20

make -m track_pad.wav track_bass.wav track_drums.wav track_arp.wav -b 16 mix.wav \
    reverb 30 fade t 0 $((bars * bar)) 5 norm -1 rate 22050
oggenc -Q -q 0 -s 1 -o "$out" mix.wav  # a fixed stream serial: the same bytes on every run
echo "wrote $out ($(soxi -D "$out") s)"
