/* plugin_tracks.h: the controller tracks of data/controllers.txt for the example plug-ins, so
   that a line may give "@name" wherever it gives a number (plugin_args_floats).

       VANTOR2_EXPORT void VANTOR2_CALL AssignController(const char *text) { plugin_tracks_read(text); }
       VANTOR2_EXPORT void VANTOR2_CALL setTimeDLL(const char *text) { ... plugin_tracks_time(t); }

   Each plug-in that links the example plug-ins' common library has its own copy of the tracks
   (sdk/vantor2_controllers.h is compiled into it). */
#ifndef PLUGIN_TRACKS_H
#define PLUGIN_TRACKS_H

/* Reads the file anew: the player calls AssignController once, the preview on every change. */
void plugin_tracks_read(const char *path);
/* The demo time at which tracks are evaluated, from the last setTimeDLL. */
void plugin_tracks_time(long ms);
/* The value of the track `name` at that time: 1 and *out set, or 0 when `name` is no track name
   (letters, digits, '_', '.', '-'). A name the file lacks reads as 0 and is reported once, at
   the line that first asked: `text` is what its ExecuteDLL received (NULL: unknown). */
int plugin_track_value(const char *name, const char *text, float *out);

#endif
