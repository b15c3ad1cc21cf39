# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) once the files are staged and before
# they are packed: every file and folder gets the sources' time, so that the
# archives do not record when they were built; ELF programs lose their
# .comment section (compiler versions), as Debian's own packages do; folders
# get the usual permissions; a Windows program is signed when a certificate
# is given (scripts/sign-windows.sh).
set(epoch "$ENV{SOURCE_DATE_EPOCH}") # set by ZolkCPackProject.cmake when not given
if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "No time for the packages' files: '${epoch}'")
endif()
set(staged "${CPACK_TEMPORARY_DIRECTORY}")
if(NOT IS_DIRECTORY "${staged}")
    message(FATAL_ERROR "No staged files in '${staged}'")
endif()
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${staged}/*")
if(NOT entries)
    message(FATAL_ERROR "Nothing staged in ${staged}")
endif()
foreach(entry IN LISTS entries)
    # The Windows program is signed before the installer and the zip take it.
    if(CPACK_ZOLK_SIGN_SCRIPT AND entry MATCHES "\\.exe$")
        execute_process(COMMAND ${CPACK_ZOLK_SIGN_SCRIPT} ${CPACK_ZOLK_BINARY_DIR} "${entry}"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
    if(NOT IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}" AND CPACK_ZOLK_STRIP)
        file(READ "${entry}" magic LIMIT 4 HEX)
        if(magic STREQUAL "7f454c46")
            execute_process(COMMAND ${CPACK_ZOLK_STRIP} --remove-section=.comment "${entry}" COMMAND_ERROR_IS_FATAL ANY)
        endif()
    endif()
endforeach()
# Folders as Debian wants them whatever the umask of whoever packs:
# CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS does not reach those cpack makes itself.
set(folders "")
foreach(entry IN LISTS entries)
    if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
        list(APPEND folders "${entry}")
    endif()
endforeach()
execute_process(COMMAND chmod 0755 "${staged}" ${folders} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND touch --no-dereference --date=@${epoch} "${staged}" ${entries} COMMAND_ERROR_IS_FATAL ANY)
