# The browser build's libraries: SDL2, SDL2_mixer, SDL2_ttf with FreeType, Bullet, Recast/Detour,
# SQLite and Dear ImGui, built for WebAssembly from Debian's source packages by
# scripts/install-web-deps.sh into KNOCKABOUT_WEB_PREFIX. They get the same target names as the
# native build's packages, so the layers below link them unchanged. The header-only libraries
# (glm, nlohmann json, spdlog with fmt, stb) are the system's own.
include(cmake/LibraryPrefix.cmake)
knockabout_library_prefix(KNOCKABOUT_WEB_PREFIX knockabout-web "Where install-web-deps.sh built the web libraries")
set(web_lib ${KNOCKABOUT_WEB_PREFIX}/lib)
# The standard headers Emscripten's C++ library lacks.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/web/include/std)
# Its <coroutine> maps the standard names onto the compiler's Coroutines TS support, which LLVM 14
# warns is going away; the toolchain is Debian's, pinned with the release.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_SOURCE_DIR}/web/include/std/libcxx14_compat.h>")
set(web_include ${KNOCKABOUT_WEB_PREFIX}/include)

function(knockabout_web_library name)
    cmake_parse_arguments(arg "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    set(files)
    foreach(lib IN LISTS arg_LIBS)
        if(NOT EXISTS ${web_lib}/lib${lib}.a)
            message(FATAL_ERROR "${web_lib}/lib${lib}.a is missing: run scripts/install-web-deps.sh")
        endif()
        list(APPEND files ${web_lib}/lib${lib}.a)
    endforeach()
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${files}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
                                             INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}")
endfunction()

knockabout_web_library(PkgConfig::SDL2 LIBS SDL2 INCLUDES ${web_include} ${web_include}/SDL2)
knockabout_web_library(PkgConfig::SDL2_MIXER LIBS SDL2_mixer INCLUDES ${web_include}/SDL2)
knockabout_web_library(PkgConfig::SDL2_TTF LIBS SDL2_ttf freetype INCLUDES ${web_include}/SDL2)
knockabout_web_library(Bullet::Bullet LIBS BulletDynamics BulletCollision LinearMath
                       INCLUDES ${web_include}/bullet)
knockabout_web_library(PkgConfig::IMGUI LIBS imgui INCLUDES ${web_include}/imgui)
knockabout_web_library(SQLite::SQLite3 LIBS sqlite3 INCLUDES ${web_include})
# WebGL 2 is the renderer's OpenGL ES 3.0 path; the renderer includes the GL header through epoxy
# natively, and web/include puts the GLES 3 header under that name.
knockabout_web_library(PkgConfig::EPOXY INCLUDES ${CMAKE_SOURCE_DIR}/web/include)
knockabout_web_library(knockabout_imgui_backends LIBS imgui_backends imgui INCLUDES ${web_include}/imgui)
foreach(lib Recast Detour DetourCrowd)
    if(NOT EXISTS ${web_lib}/lib${lib}.a)
        message(FATAL_ERROR "${web_lib}/lib${lib}.a is missing: run scripts/install-web-deps.sh")
    endif()
endforeach()
set(RECAST_LIB ${web_lib}/libRecast.a)
set(DETOUR_LIB ${web_lib}/libDetour.a)
set(DETOUR_CROWD_LIB ${web_lib}/libDetourCrowd.a)
set(RECAST_INCLUDE_DIR ${web_include})

# The header-only libraries through a folder of their own: the system's /usr/include as a whole
# would bring its C library headers into the WebAssembly build.
set(web_host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${web_host_headers})
foreach(dir glm nlohmann spdlog fmt stb)
    file(CREATE_LINK /usr/include/${dir} ${web_host_headers}/${dir} SYMBOLIC)
endforeach()
knockabout_web_library(glm::glm INCLUDES ${web_host_headers})
knockabout_web_library(nlohmann_json::nlohmann_json INCLUDES ${web_host_headers})
knockabout_web_library(spdlog::spdlog INCLUDES ${web_host_headers} DEFINES SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
