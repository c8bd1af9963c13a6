# knockabout_library_prefix(VAR FOLDER DOC): the cache variable VAR names the folder a script of
# scripts/ built libraries into. It defaults to the environment variable of the same name, which
# the script reads too, or else to ~/.cache/FOLDER.
function(knockabout_library_prefix var folder doc)
    if(DEFINED ENV{${var}})
        set(default "$ENV{${var}}")
    else()
        set(default "$ENV{HOME}/.cache/${folder}")
    endif()
    set(${var} "${default}" CACHE PATH "${doc}")
endfunction()
