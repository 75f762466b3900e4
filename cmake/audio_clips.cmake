# vantor_audio_clip(<output.ogg|output.mp3> RATE <hz> CHANNELS <n> SOUND <sox synth arguments...>
#                   [ENCODER_ARGS <args...>])
# Makes a compressed clip at build time: sox synthesises a 16-bit WAV, oggenc or lame encodes it.
# The clips are test and benchmark media; nothing of the player depends on them.
find_program(SOX_EXECUTABLE sox REQUIRED)
find_program(OGGENC_EXECUTABLE oggenc REQUIRED)
find_program(LAME_EXECUTABLE lame REQUIRED)

function(vantor_audio_clip output)
  cmake_parse_arguments(ARG "" "RATE;CHANNELS" "SOUND;ENCODER_ARGS" ${ARGN})
  get_filename_component(dir ${output} DIRECTORY)
  get_filename_component(ext ${output} LAST_EXT)
  set(wav ${output}.wav)
  if(ext STREQUAL ".ogg")
    # A fixed serial number keeps the file the same from build to build.
    set(encode ${OGGENC_EXECUTABLE} -Q -q 3 --serial 1 ${ARG_ENCODER_ARGS} -o ${output} ${wav})
  else()
    set(encode ${LAME_EXECUTABLE} --quiet ${ARG_ENCODER_ARGS} ${wav} ${output})
  endif()
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${SOX_EXECUTABLE} -n -r ${ARG_RATE} -c ${ARG_CHANNELS} -b 16 ${wav} ${ARG_SOUND}
    COMMAND ${encode}
    COMMAND ${CMAKE_COMMAND} -E remove ${wav}
    VERBATIM)
endfunction()
