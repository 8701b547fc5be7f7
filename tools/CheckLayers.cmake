# Fails when a source includes from a layer it must not depend on. The targets share one
# include root, src/, as the folder layout has every area directly under it; this check is what
# keeps the core free of the window, the widgets free of both, and the command line free of
# the window. Run as: cmake -DSOURCE_DIR=<src> -P CheckLayers.cmake
# The shared layers at the bottom come first: base (errors, timing), files (paths), then text.
set(shared_areas base files text)
set(core_areas ${shared_areas} markup catalogue romfolder archives audit romlist fileops net version settings session reporting)
string(JOIN "|" core_pattern ${core_areas})

function(forbid_includes area forbidden_pattern)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${area}/*.h" "${SOURCE_DIR}/${area}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" hits REGEX "^#include \"(${forbidden_pattern})/")
    if(hits)
      message(FATAL_ERROR "${source} includes from a layer it must not depend on: ${hits}")
    endif()
  endforeach()
endfunction()

foreach(area IN LISTS core_areas)
  forbid_includes(${area} "app|widgets|cli")
endforeach()
forbid_includes(widgets "app|cli|${core_pattern}")

# A shared layer includes from itself and the shared layers below it only.
set(allowed_below "")
foreach(area IN LISTS shared_areas)
  list(APPEND allowed_below ${area})
  set(above ${core_areas})
  list(REMOVE_ITEM above ${allowed_below})
  string(JOIN "|" above_pattern ${above})
  forbid_includes(${area} "app|widgets|cli|${above_pattern}")
endforeach()
forbid_includes(cli "app|widgets")
