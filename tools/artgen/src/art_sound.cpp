// Sounds: one short effect for every file of the game's sound table and a loop for each music
// track. Names keep the game's stems with ".wav" (the audio backend plays the ".wav" namesake of
// a ".mp3" or ".ogg" that is not there).

#include <cmath>
#include <cstdint>

#include "assets.h"

namespace artgen {
namespace {

// A value here selects a branch of the switch in effect(), which has no default. A value added
// without a case there would reach normalise() with no tone or noise laid down.
enum class Recipe {
    Click,
    Open,
    Coin,
    Sparkle,
    Beep,
    Blip,
    Swoosh,
    Pop,
    Thud,
    Rise,
    Zap,
    Boom,
    Magic,
    Shimmer,
    Jingle,
    Fail,
    Fanfare,
    Whoosh,
    Drum,
    Creak,
    PowerUp,
    Page,
    Sad,
    Hit,
    Growl
};

// The stem does double duty: addSounds() builds the output path from it and seedOf() turns it into
// the noise seed, so renaming an entry also changes how its noise sounds.
struct Effect {
    const char* stem;  // under sound/
    Recipe recipe;
    float pitch;  // multiplies the recipe's pitches, so effects of one recipe differ
};

// Every sound file of the sound table, by the stem the game asks for.
const Effect kEffects[] = {
    {"clickbtn", Recipe::Click, 1.f},
    {"openwin", Recipe::Open, 1.f},
    {"getgoods", Recipe::Coin, 1.f},
    {"lightstar", Recipe::Sparkle, 1.f},
    {"lightstar1", Recipe::Sparkle, 1.25f},
    {"countdown", Recipe::Beep, 1.f},
    {"selectitem", Recipe::Blip, 1.f},
    {"exchangeitem", Recipe::Swoosh, 1.f},
    {"clearitem", Recipe::Pop, 1.f},
    {"dropitem", Recipe::Thud, 1.2f},
    {"createbomb", Recipe::Rise, 1.f},
    {"lineorvertical", Recipe::Zap, 1.f},
    {"rangebomb", Recipe::Boom, 1.f},
    {"launchbomb", Recipe::Boom, 1.3f},
    {"colorbomb", Recipe::Boom, 0.8f},
    {"launchprop", Recipe::Magic, 1.f},
    {"addtime", Recipe::Jingle, 1.5f},
    {"item_ptfx", Recipe::Swoosh, 1.4f},
    {"item_ptmz", Recipe::Hit, 1.f},
    {"item_hxmz", Recipe::Hit, 0.8f},
    {"item_xzfx", Recipe::Swoosh, 0.8f},
    {"item_zdmz", Recipe::Hit, 1.2f},
    {"item_zdfx", Recipe::Zap, 1.3f},
    {"item_lineclear", Recipe::Zap, 0.9f},
    {"item_rangeclear", Recipe::Boom, 1.1f},
    {"item_1_range", Recipe::Boom, 1.0f},
    {"item_2_range", Recipe::Boom, 1.1f},
    {"item_3_range", Recipe::Boom, 1.2f},
    {"item_4_range", Recipe::Boom, 1.3f},
    {"item_5_range", Recipe::Boom, 1.4f},
    {"item_line.", Recipe::Zap, 1.1f},
    {"useShield", Recipe::Magic, 0.8f},
    {"useEncourage", Recipe::PowerUp, 1.2f},
    {"useOtherProps", Recipe::Magic, 1.2f},
    {"colorSwapColor", Recipe::Shimmer, 1.f},
    {"skill_1", Recipe::Growl, 1.f},
    {"skill_3", Recipe::Growl, 1.1f},
    {"skill_4", Recipe::Growl, 0.9f},
    {"skill_5", Recipe::Growl, 1.2f},
    {"skill_6", Recipe::Growl, 0.8f},
    {"skill_7", Recipe::Growl, 1.3f},
    {"skill_8", Recipe::Growl, 0.7f},
    {"checkpoint_gq", Recipe::Jingle, 1.f},
    {"checkpoint_gz", Recipe::Jingle, 1.2f},
    {"fail_1", Recipe::Fail, 1.f},
    {"fail_2", Recipe::Fail, 0.8f},
    {"victory", Recipe::Fanfare, 1.f},
    {"begin_skill", Recipe::Whoosh, 0.8f},
    {"boss_fall", Recipe::Thud, 0.6f},
    {"enemy_fall", Recipe::Thud, 0.9f},
    {"forward", Recipe::Drum, 1.f},
    {"special_fall", Recipe::Thud, 1.4f},
    {"quanjuntuji", Recipe::Fanfare, 0.8f},
    {"openbox", Recipe::Creak, 1.f},
    {"strengthen", Recipe::PowerUp, 1.f},
    {"strengthen_1", Recipe::PowerUp, 1.3f},
    {"skill_zg", Recipe::Whoosh, 1.f},
    {"skill_other", Recipe::Whoosh, 1.2f},
    {"changepage", Recipe::Page, 1.f},
    {"addgold", Recipe::Coin, 1.2f},
    {"pmdead", Recipe::Sad, 1.f},
    {"appearorlavin", Recipe::Sparkle, 0.8f},
    {"getgoldandexp", Recipe::Coin, 0.9f},
    {"boxappeargold", Recipe::Coin, 1.1f},
};

// FNV-1a over the bytes of the stem. It depends on nothing but the text, so an effect gets the
// same noise seed on every run, and effects that share a recipe get different seeds unless two
// stems happen to collide.
uint32_t seedOf(const char* stem) {
    uint32_t h = 2166136261u;
    // The cast matters where plain char is signed: a byte above 127 would otherwise be
    // sign-extended and disturb the upper bits of h. The multiplication wraps modulo 2^32, which
    // is well defined for unsigned values.
    for (const char* p = stem; *p; ++p) h = (h ^ static_cast<uint8_t>(*p)) * 16777619u;
    return h;
}

// Starts from an empty Sound and lays the recipe's tones and noise into it at start times given in
// seconds. The factor k reaches tone pitches only; start times, lengths and noise arguments do not
// use it, so effects of one recipe keep the same rhythm.
Sound effect(const Effect& e) {
    const float k = e.pitch;
    const uint32_t seed = seedOf(e.stem);
    Sound s;
    switch (e.recipe) {
        case Recipe::Click:
            addTone(s, 0.f, 0.05f, 1400.f * k, 900.f * k, 0.6f, Wave::Square, {0.001f, 0.02f, 40.f});
            break;
        case Recipe::Open:
            addTone(s, 0.f, 0.18f, 300.f * k, 900.f * k, 0.5f, Wave::Triangle, {0.01f, 0.05f, 0.f});
            break;
        case Recipe::Coin:
            addTone(s, 0.f, 0.08f, 1318.f * k, 1318.f * k, 0.5f, Wave::Square, {0.002f, 0.02f, 10.f});
            // Starts at 0.07 s, before the first note ends at 0.08 s, so there is no gap between
            // the two. At pitch 1.2 the pair moves from 1318 and 1760 Hz to about 1582 and 2112
            // Hz.
            addTone(s, 0.07f, 0.25f, 1760.f * k, 1760.f * k, 0.5f, Wave::Square, {0.002f, 0.1f, 8.f});
            break;
        case Recipe::Sparkle:
            // At pitch 1 the notes climb in steps of 262 Hz from 1046 to 1832 Hz, starting at 0,
            // 0.06, 0.12 and 0.18 s. They last 0.2 s each, so they overlap and the effect ends at
            // 0.38 s.
            for (int i = 0; i < 4; ++i)
                addTone(s, 0.06f * static_cast<float>(i), 0.2f, (1046.f + 262.f * static_cast<float>(i)) * k,
                        (1046.f + 262.f * static_cast<float>(i)) * k, 0.35f, Wave::Sine,
                        {0.002f, 0.1f, 12.f});
            break;
        case Recipe::Beep:
            addTone(s, 0.f, 0.15f, 880.f * k, 880.f * k, 0.5f, Wave::Square, {0.005f, 0.03f, 0.f});
            break;
        case Recipe::Blip:
            addTone(s, 0.f, 0.07f, 660.f * k, 990.f * k, 0.5f, Wave::Triangle, {0.002f, 0.02f, 0.f});
            break;
        case Recipe::Swoosh:
            addNoise(s, 0.f, 0.18f, 0.6f, 0.6f, seed, {0.04f, 0.1f, 0.f});
            addTone(s, 0.f, 0.18f, 500.f * k, 1200.f * k, 0.15f, Wave::Sine, {0.04f, 0.1f, 0.f});
            break;
        case Recipe::Pop:
            addTone(s, 0.f, 0.14f, 600.f * k, 180.f * k, 0.7f, Wave::Sine, {0.001f, 0.05f, 15.f});
            addNoise(s, 0.f, 0.05f, 0.3f, 0.3f, seed, {0.001f, 0.03f, 30.f});
            break;
        case Recipe::Thud:
            addTone(s, 0.f, 0.2f, 160.f * k, 60.f * k, 0.9f, Wave::Sine, {0.002f, 0.08f, 14.f});
            addNoise(s, 0.f, 0.08f, 0.3f, 0.85f, seed, {0.001f, 0.05f, 25.f});
            break;
        case Recipe::Rise:
            addTone(s, 0.f, 0.35f, 400.f * k, 1600.f * k, 0.45f, Wave::Triangle, {0.01f, 0.1f, 0.f});
            // Enters at 0.3 s, while the sweep still runs until 0.35 s, and holds the pitch at
            // which the sweep arrives.
            addTone(s, 0.3f, 0.2f, 1600.f * k, 1600.f * k, 0.3f, Wave::Sine, {0.005f, 0.15f, 10.f});
            break;
        case Recipe::Zap:
            addTone(s, 0.f, 0.25f, 1800.f * k, 250.f * k, 0.45f, Wave::Saw, {0.002f, 0.08f, 6.f});
            break;
        case Recipe::Boom:
            addNoise(s, 0.f, 0.6f, 0.9f, 0.9f, seed, {0.002f, 0.3f, 6.f});
            addTone(s, 0.f, 0.5f, 120.f * k, 40.f * k, 0.8f, Wave::Sine, {0.002f, 0.2f, 5.f});
            break;
        case Recipe::Magic:
            // Six overlapping glides start 0.04 s apart. At pitch 1 the first rises from 700 to
            // 900 Hz and the last from 1600 to 1800 Hz.
            for (int i = 0; i < 6; ++i)
                addTone(s, 0.04f * static_cast<float>(i), 0.25f, (700.f + 180.f * static_cast<float>(i)) * k,
                        (900.f + 180.f * static_cast<float>(i)) * k, 0.25f, Wave::Sine, {0.01f, 0.12f, 6.f});
            break;
        case Recipe::Shimmer:  // played as a loop: it starts and ends at silence without clicks
            // Both tones need the same length and the same fade values: if one ended early, the
            // repeat would have a hole in it.
            addTone(s, 0.f, 1.f, 880.f * k, 880.f * k, 0.25f, Wave::Sine, {0.2f, 0.2f, 0.f});
            addTone(s, 0.f, 1.f, 1320.f * k, 1330.f * k, 0.2f, Wave::Sine, {0.2f, 0.2f, 0.f});
            break;
        case Recipe::Jingle:
            // 1.26 is close to four semitones, 2^(4/12), so at pitch 1 the notes are about 523,
            // 659 and 830 Hz.
            for (int i = 0; i < 3; ++i)
                addTone(s, 0.12f * static_cast<float>(i), 0.3f,
                        (523.f * std::pow(1.26f, static_cast<float>(i))) * k,
                        (523.f * std::pow(1.26f, static_cast<float>(i))) * k, 0.4f, Wave::Triangle,
                        {0.005f, 0.1f, 4.f});
            break;
        case Recipe::Fail:
            // 0.89 is close to two semitones down, so at pitch 1 the notes begin near 440, 392,
            // 349 and 310 Hz. Each also sinks slightly while it sounds, as 440 to 430 Hz does in
            // the first.
            for (int i = 0; i < 4; ++i)
                addTone(s, 0.22f * static_cast<float>(i), 0.3f,
                        (440.f * std::pow(0.89f, static_cast<float>(i))) * k,
                        (430.f * std::pow(0.89f, static_cast<float>(i))) * k, 0.4f, Wave::Triangle,
                        {0.01f, 0.1f, 2.f});
            break;
        case Recipe::Fanfare: {
            const float notes[5] = {523.f, 659.f, 784.f, 659.f, 1046.f};
            // The first four notes last 0.2 s but start 0.15 s apart, so they run into one
            // another. The fifth starts at 0.6 s and is held for 0.7 s, which ends the effect at
            // 1.3 s.
            for (int i = 0; i < 5; ++i)
                addTone(s, 0.15f * static_cast<float>(i), i == 4 ? 0.7f : 0.2f, notes[i] * k, notes[i] * k,
                        0.35f, Wave::Square, {0.005f, 0.08f, i == 4 ? 2.f : 4.f});
            break;
        }
        case Recipe::Whoosh:
            // With noise alone there is no pitch for k to scale; entries using this recipe differ
            // through the seed taken from their stems.
            addNoise(s, 0.f, 0.4f, 0.7f, 0.8f, seed, {0.15f, 0.2f, 0.f});
            break;
        case Recipe::Drum:
            for (int i = 0; i < 3; ++i) {
                addTone(s, 0.18f * static_cast<float>(i), 0.15f, 150.f * k, 70.f * k, 0.8f, Wave::Sine,
                        {0.001f, 0.05f, 16.f});
                // Adding i gives each strike its own seed; with a shared one the three bursts
                // would be built from the same arguments apart from their start.
                addNoise(s, 0.18f * static_cast<float>(i), 0.06f, 0.3f, 0.5f, seed + static_cast<uint32_t>(i),
                         {0.001f, 0.03f, 30.f});
            }
            break;
        case Recipe::Creak:
            addTone(s, 0.f, 0.3f, 180.f * k, 260.f * k, 0.35f, Wave::Saw, {0.02f, 0.05f, 0.f});
            // Begins exactly where the saw glide ends, at 0.3 s. The next note follows 0.08 s
            // later and overlaps this one.
            addTone(s, 0.3f, 0.35f, 1318.f * k, 1318.f * k, 0.4f, Wave::Sine, {0.002f, 0.15f, 6.f});
            addTone(s, 0.38f, 0.35f, 1760.f * k, 1760.f * k, 0.4f, Wave::Sine, {0.002f, 0.15f, 6.f});
            break;
        case Recipe::PowerUp:
            addTone(s, 0.f, 0.5f, 300.f * k, 1200.f * k, 0.4f, Wave::Square, {0.01f, 0.1f, 0.f});
            // One percent above the tone before it, so the two beat against each other: at pitch 1
            // they are 3 Hz apart at the start and 12 Hz apart at the end.
            addTone(s, 0.f, 0.5f, 303.f * k, 1212.f * k, 0.2f, Wave::Square, {0.01f, 0.1f, 0.f});
            break;
        case Recipe::Page:
            addNoise(s, 0.f, 0.15f, 0.5f, 0.3f, seed, {0.02f, 0.08f, 0.f});
            break;
        case Recipe::Sad:
            addTone(s, 0.f, 0.6f, 392.f * k, 330.f * k, 0.4f, Wave::Triangle, {0.02f, 0.2f, 1.f});
            break;
        case Recipe::Hit:
            addNoise(s, 0.f, 0.12f, 0.7f, 0.5f, seed, {0.001f, 0.05f, 20.f});
            addTone(s, 0.f, 0.12f, 300.f * k, 120.f * k, 0.6f, Wave::Sine, {0.001f, 0.05f, 18.f});
            break;
        case Recipe::Growl:
            addTone(s, 0.f, 0.45f, 110.f * k, 80.f * k, 0.5f, Wave::Saw, {0.03f, 0.15f, 1.f});
            addNoise(s, 0.f, 0.45f, 0.3f, 0.8f, seed, {0.05f, 0.15f, 1.f});
            break;
    }
    // Has to follow the last layer, since it works on the finished mix. The volumes in the cases
    // therefore set the balance within one effect.
    normalise(s, 0.8f);
    return s;
}

// A loop of a few bars: a bass note per beat and a chord arpeggio over it.
Sound musicLoop(const float (&roots)[4], float beatsPerMinute, Wave lead) {
    // Seconds per beat: 96 beats per minute give 0.625 s. The tempo must be above zero.
    const float beat = 60.f / beatsPerMinute;
    const int bars = 4, beatsPerBar = 4;
    // The whole length is laid out first, because the last notes stop 0.05 beat before the end of
    // the fourth bar. That short rest has to stay in the file, or the repeat would come in early.
    // Sixteen beats at 96 per minute make 10 s.
    Sound s = silence(beat * static_cast<float>(bars * beatsPerBar));
    for (int bar = 0; bar < bars; ++bar) {
        const float root = roots[bar];
        for (int b = 0; b < beatsPerBar; ++b) {
            const float t = beat * static_cast<float>(bar * beatsPerBar + b);
            // An octave below the root. Sounding for 0.9 of the beat leaves a small gap, so
            // repeated notes of the same pitch are heard apart.
            addTone(s, t, beat * 0.9f, root / 2.f, root / 2.f, 0.35f, Wave::Triangle, {0.01f, 0.05f, 2.f});
            // Frequency ratios for root, third, fifth and octave, applied alike to every bar's
            // root.
            static const float chord[4] = {1.f, 1.26f, 1.5f, 2.f};
            // Two half-beat notes per beat, an octave above the root. The index (b * 2 + k) % 4
            // gives 0, 1 on the first beat and 2, 3 on the second, so the figure plays twice per
            // bar. A root of 220 Hz yields about 440, 554, 660 and 880 Hz.
            for (int k = 0; k < 2; ++k)
                addTone(s, t + beat * 0.5f * static_cast<float>(k), beat * 0.45f,
                        root * 2.f * chord[(b * 2 + k) % 4], root * 2.f * chord[(b * 2 + k) % 4], 0.16f, lead,
                        {0.005f, 0.05f, 4.f});
        }
    }
    normalise(s, 0.6f);
    return s;
}

}  // namespace

// Appends the effects in table order and then the three loops. Nothing is synthesised here: each
// entry carries a function that makes its Sound when called.
void addSounds(std::vector<Asset>& out) {
    for (const Effect& e : kEffects) {
        // The lambda keeps its own Effect. The stem pointer inside it refers to a string literal,
        // so it stays valid for as long as the asset does.
        const Effect copy = e;
        // The stem is used exactly as written, including a trailing dot: "item_line." becomes
        // "sound/item_line..wav".
        out.push_back(soundFile(std::string("sound/") + e.stem + ".wav", [copy] { return effect(copy); }));
    }
    // Static storage lets the lambdas below name these arrays without capturing them and keeps
    // them alive after this function returns. musicLoop() accepts arrays of exactly four roots,
    // one per bar.
    static const float calm[4] = {261.6f, 220.f, 174.6f, 196.f};    // C, A minor, F, G
    static const float battle[4] = {220.f, 174.6f, 196.f, 164.8f};  // A minor, F, G, E
    static const float story[4] = {196.f, 246.9f, 261.6f, 220.f};
    out.push_back(soundFile("music/bg.wav", [] { return musicLoop(calm, 96.f, Wave::Triangle); }));
    // At 132 beats per minute the sixteen beats take about 7.3 s, against 12 s for the loop at 80.
    out.push_back(soundFile("music/war.wav", [] { return musicLoop(battle, 132.f, Wave::Square); }));
    out.push_back(soundFile("music/talk.wav", [] { return musicLoop(story, 80.f, Wave::Sine); }));
}

}  // namespace artgen
