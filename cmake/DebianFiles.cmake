# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the staged files before it builds the package.
# Debian wants, in /usr/share/doc/korvath, a copyright file in its machine-readable format
# rather than a bare licence, and a compressed changelog; and compressed man pages. The plain
# `cmake --install` layout keeps LICENSE and an uncompressed korvath.1.

cmake_policy(VERSION 3.25)

if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(doc ${root}/share/doc/korvath)
if(NOT EXISTS ${doc}/LICENSE)
    message(FATAL_ERROR "DebianFiles: no staged licence at ${doc}/LICENSE")
endif()

# gzip -9n: best compression, and no name or time stamp, so the bytes do not depend on when
# the package was built.
function(compress file)
    execute_process(COMMAND gzip -9nf ${file} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "DebianFiles: gzip ${file} failed")
    endif()
endfunction()

# copyright: the MIT licence text as the licence paragraph's body, each line indented by
# one space and empty lines written as " .".
file(STRINGS ${doc}/LICENSE licence_lines)
list(GET licence_lines 0 licence_title)
set(holder "")
set(body "")
foreach(line IN LISTS licence_lines)
    if(line MATCHES "^Copyright (\\(c\\) )?(.*)$")
        set(holder ${CMAKE_MATCH_2})
        continue()
    endif()
    if(line STREQUAL licence_title)
        continue()
    endif()
    if(line STREQUAL "")
        string(APPEND body " .\n")
    else()
        string(APPEND body " ${line}\n")
    endif()
endforeach()
string(REGEX REPLACE "^( \\.\n)+" "" body "${body}")
string(REGEX REPLACE "( \\.\n)+$" "" body "${body}")
file(WRITE ${doc}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: korvath

Files: *
Copyright: ${holder}
License: Expat

License: Expat
${body}")
file(REMOVE ${doc}/LICENSE)

# The package is native (its version has no Debian revision), so its changelog is
# changelog.gz. The date honours SOURCE_DATE_EPOCH.
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${doc}/changelog
"korvath (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium

  * Release ${CPACK_PACKAGE_VERSION}.

 -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${date}
")
compress(${doc}/changelog)

compress(${root}/share/man/man1/korvath.1)

# CPack strips the program of its symbols; the compiler's notes in .comment go as well, as
# Debian's own packaging tools do.
find_program(strip_tool strip REQUIRED)
execute_process(COMMAND ${strip_tool} --remove-section=.comment --remove-section=.note ${root}/bin/korvath
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "DebianFiles: strip ${root}/bin/korvath failed")
endif()
