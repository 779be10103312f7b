# How the folders of the tree become targets: a library folder declares itself with one call,
# and a folder of tools, test groups or model parts adds whatever subfolders it has.

# orvane_add_library(NAME <target> [DEPENDS <libraries...>])
# The static library of the current folder, built from every .cpp file below it (subfolders
# included), picked up by name so that adding or moving a file needs no edit here. Headers are
# included by their path from the top of the tree ("data/lcd/seg_lcd.h"). The libraries named
# in DEPENDS are linked publicly: whoever links this library may use their headers too.
function(orvane_add_library)
    cmake_parse_arguments(LIB "" "NAME" "DEPENDS" ${ARGN})
    if(NOT LIB_NAME OR LIB_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "usage: orvane_add_library(NAME <target> [DEPENDS <libraries...>])")
    endif()
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT _sources)
        set(_sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
    endif()
    add_library(${LIB_NAME} STATIC ${_sources})
    target_include_directories(${LIB_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${LIB_NAME} PUBLIC ${LIB_DEPENDS} PRIVATE orvane_warnings)
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt, in name order,
# so that a new tool, test group or benchmark needs no edit of a shared file.
macro(orvane_add_subfolders)
    file(GLOB _orvane_children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT _orvane_children)
    foreach(_child ${_orvane_children})
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_child}
           AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_child}/CMakeLists.txt)
            add_subdirectory(${_child})
        endif()
    endforeach()
endmacro()
