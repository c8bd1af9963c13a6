# The native build's Bullet: static Release libraries built from Debian's source package by
# scripts/build-bullet.sh (which `make deps` runs) into KNOCKABOUT_BULLET_PREFIX, with their own
# headers; the system's libbullet is not used.
include(cmake/LibraryPrefix.cmake)
knockabout_library_prefix(KNOCKABOUT_BULLET_PREFIX knockabout-bullet "Where build-bullet.sh built Bullet")

set(bullet_libraries)
foreach(lib BulletDynamics BulletCollision LinearMath)
    set(file ${KNOCKABOUT_BULLET_PREFIX}/lib/lib${lib}.a)
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "${file} is missing: run scripts/build-bullet.sh (or make deps)")
    endif()
    list(APPEND bullet_libraries ${file})
endforeach()
add_library(Bullet::Bullet INTERFACE IMPORTED GLOBAL)
set_target_properties(Bullet::Bullet PROPERTIES INTERFACE_LINK_LIBRARIES "${bullet_libraries}"
                                                INTERFACE_INCLUDE_DIRECTORIES ${KNOCKABOUT_BULLET_PREFIX}/include/bullet)
