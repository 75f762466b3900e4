/*
 * Keeps one set of controller tracks and one demo time, which plugin_track_value combines into a
 * number.
 */
#include "common/plugin_tracks.h"

#include <string.h>

#define VANTOR2_CONTROLLERS_IMPLEMENTATION
#include "vantor2_controllers.h"

static vantor2_controllers *tracks;
static double now_ms;

void plugin_tracks_read(const char *path) {
    if (!path) return;
    if (!tracks) tracks = vantor2_controllers_create();
    vantor2_controllers_read(tracks, path);
}

void plugin_tracks_time(long ms) { now_ms = (double)ms; }

int plugin_track_value(const char *name, const char *text, float *out) {
    size_t n = strlen(name);
    if (n == 0 || n > 255 || strspn(name, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.-") != n)
        return 0;
    /* A name may be looked up before any file was read, so the set is created here too. */
    if (!tracks) tracks = vantor2_controllers_create();
    {
        /* The result is held within the same million that plugin_args_floats allows for written
           numbers. */
        double v = vantor2_track_value(vantor2_controllers_track_for(tracks, name, text), now_ms);
        *out = (float)(v > 1e6 ? 1e6 : v < -1e6 ? -1e6 : v);
    }
    return 1;
}
