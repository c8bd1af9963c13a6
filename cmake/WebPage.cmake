# The browser build's page: knockabout.html with its .js, .wasm and .data (the fonts), from the
# shell page in web/. The page runs the windowed game in WebGL 2 with its store on an IndexedDB
# mount (web/shell.html sets it up before the game starts and copies it back after every commit
# and when the page is hidden).
set_target_properties(knockabout PROPERTIES SUFFIX ".html")
set(web_fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(web_preload)
foreach(font IN LISTS web_fonts)
    # The fonts keep their system paths, where the text renderer looks for them.
    list(APPEND web_preload "SHELL:--preload-file ${font}@${font}")
endforeach()
target_link_options(knockabout PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
    # What SDL2's audio back end calls from JavaScript (Emscripten's own SDL2 port adds them), from a
    # file: the names start with a dollar sign.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl2-library-functions.json
    -lidbfs.js "SHELL:-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,ccall,UTF8ToString]"
    "SHELL:-sEXPORTED_FUNCTIONS=[_main,_knockabout_page_state,_knockabout_set_safe_insets]"
    "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
    ${web_preload})
set_property(TARGET knockabout APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html)
