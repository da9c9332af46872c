# Gathers the data package's contents: the baked pictures and sounds of a desktop build
# (its art folder is also a CMake folder, so only the pictures go; the icon is
# the page's, not the game's) and the baked glyphs.
#   cmake -DART=<host>/assets -DGLYPHS=<file> -DOUT=<dir> -P stage_data.cmake
file(REMOVE_RECURSE ${OUT})
file(GLOB_RECURSE pictures RELATIVE ${ART} ${ART}/*.png)
set(count 0)
foreach(picture ${pictures})
  if(picture MATCHES "^(CMakeFiles|generated|Icon)/")
    continue()
  endif()
  get_filename_component(folder ${picture} DIRECTORY)
  file(COPY ${ART}/${picture} DESTINATION ${OUT}/${folder})
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "no baked pictures in ${ART}")
endif()
# The sounds, played by Web Audio.
file(GLOB sounds RELATIVE ${ART} ${ART}/Sounds/*.wav)
foreach(sound ${sounds})
  file(COPY ${ART}/${sound} DESTINATION ${OUT}/Sounds)
endforeach()
if(NOT EXISTS ${GLYPHS})
  message(FATAL_ERROR "no baked glyphs at ${GLYPHS}")
endif()
file(COPY ${GLYPHS} DESTINATION ${OUT})
file(WRITE ${OUT}/../data.stamp "${count}\n")
