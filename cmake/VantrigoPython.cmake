# VANTRIGO_PYTHON: the Python the image scripts run on (the icons, the
# installer's pictures), one with Pillow. Debian installs Pillow (python3-pil)
# for its own python3; another python3 ahead of it on PATH, such as pyenv's or
# a virtual environment's, is passed over when it lacks Pillow.
include_guard(GLOBAL)

if(NOT VANTRIGO_PYTHON)
    find_package(Python3 COMPONENTS Interpreter)
    foreach(candidate IN ITEMS "${Python3_EXECUTABLE}" /usr/bin/python3)
        if(NOT candidate)
            continue()
        endif()
        execute_process(COMMAND ${candidate} -c "import PIL"
            RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
        if(status EQUAL 0)
            set(VANTRIGO_PYTHON ${candidate} CACHE FILEPATH "Python with Pillow")
            break()
        endif()
    endforeach()
endif()
if(NOT VANTRIGO_PYTHON)
    message(STATUS "No Python with Pillow (python3-pil): the image scripts cannot run")
endif()
