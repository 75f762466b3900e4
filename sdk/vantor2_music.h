/* SPDX-License-Identifier: MIT */
/* vantor2_music.h: the demo's music as samples, for plug-ins that show it (a spectrum, a
   waveform, a shader's sound texture).

   The programs that play a demo (the player, the capture, the preview) export one C function,
   vantor2_music_samples, from their executable. A plug-in finds it at run time, so that it
   still loads in a program without it:

       #define VANTOR2_MUSIC_IMPLEMENTATION      // in one file of the plug-in
       #include <vantor2/vantor2_music.h>
       vantor2_music_samples_fn samples = vantor2_music_find();  // once; NULL: the program has none
       float mix[2 * 2048];
       int rate = samples ? samples(mix, 2048) : 0;       // 0: nothing plays; mix is silence

   samples(stereo, frames) writes the newest `frames` stereo frames of the mix (left, right,
   left, ...; floats in [-1, 1]), oldest first, into `stereo`, and returns the mix rate in Hz.
   Frames older than what the program keeps (4096 frames), or from before the music started,
   are zeros; with no sound library playing it returns 0 and writes zeros only.

   What "newest" means: the player and the preview hand the mix to the sound device a block
   ahead (about 23 ms at 44100 Hz), and the newest frames are those of the last block mixed.
   The capture mixes frame n's samples (its time span, n / fps to (n + 1) / fps seconds)
   before frame n is drawn, so there the newest frames end where frame n's time span ends, and
   what a plug-in reads depends on the frame number alone.

   Call it from the thread that calls the plug-in (it waits for the mix under way, if any).

   vantor2_music_find is compiled where VANTOR2_MUSIC_IMPLEMENTATION is defined before the
   include, as the SDK's other one-header libraries are; only that file sees <windows.h> or
   <dlfcn.h>. */
#ifndef VANTOR2_MUSIC_H
#define VANTOR2_MUSIC_H

#define VANTOR2_MUSIC_SAMPLES "vantor2_music_samples"

#ifdef __cplusplus
extern "C" {
#endif

/* A plain C call on every platform (no stdcall on 32-bit Windows). */
typedef int (*vantor2_music_samples_fn)(float *stereo, int frames);

/* The program's function, or NULL when the program that loaded the plug-in exports none. */
vantor2_music_samples_fn vantor2_music_find(void);

#ifdef __cplusplus
}
#endif

#endif

#ifdef VANTOR2_MUSIC_IMPLEMENTATION
#ifndef VANTOR2_MUSIC_IMPLEMENTED
#define VANTOR2_MUSIC_IMPLEMENTED

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <dlfcn.h>
#  include <stddef.h>
#endif

#ifdef __cplusplus
extern "C"
#endif
vantor2_music_samples_fn vantor2_music_find(void) {
#if defined(_WIN32)
    /* Through void (*)(void), which converts to any function pointer without a warning. */
    return (vantor2_music_samples_fn)(void (*)(void))GetProcAddress(GetModuleHandleA(NULL), VANTOR2_MUSIC_SAMPLES);
#else
    /* The program's own symbols and those of what it was linked with (dlsym with RTLD_DEFAULT
       would need _GNU_SOURCE). The handle is the program's, which never goes away. */
    vantor2_music_samples_fn samples = NULL;
    void *program = dlopen(NULL, RTLD_LAZY);
    if (program) *(void **)(&samples) = dlsym(program, VANTOR2_MUSIC_SAMPLES); /* as POSIX suggests */
    return samples;
#endif
}

#endif
#endif
