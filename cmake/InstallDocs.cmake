# The README, the tour and the teaching notes as installed in share/doc/korvath (the tour as a
# page too), and the tour beside the browser page. In the source tree they link pictures in docs/
# and tests/golden/ and each other by source paths, none of which exist beside the copies. So the
# copies are rewritten: a document that is copied too is linked by its name alone (tour.md beside
# the README), every picture they show goes into images/ and is linked there, and a link to any
# other file of the source tree keeps its text and loses its target.
#
#   korvath_install_docs(DESTINATION dir MARKDOWN file... [HTML file...])
#
# The files are rewritten when CMake configures, and configuring runs again when one of them
# changes; the pictures are installed from the source tree as they are at install time. Each
# file named after HTML (one of MARKDOWN too) is also made a page of its own, NAME.html, from its
# rewritten copy (cmake/TourHtml.cmake): at build time, in doc/ of the build tree with the
# pictures it shows in doc/images/ (so the viewer run from the build tree finds it there), and
# installed beside the Markdown. A browser shows the Markdown as raw text without its pictures.
#
#   cmake -DDESTINATION=dir -DMARKDOWN=file[;file...] -P cmake/InstallDocs.cmake
#
# writes the rewritten files into dir and copies the pictures into dir/images at once (the
# browser build's folder); relative MARKDOWN paths are taken from the source tree's root.

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    cmake_minimum_required(VERSION 3.25)  # the policies of the project, before the functions
endif()

# Rewrites each of MARKDOWN (paths relative to SOURCE_DIR) into OUT_DIR under its own name, and
# sets the variable PICTURES_VAR to the absolute paths of the pictures they show, and
# PICTURES_VAR_NAME to those that the document of file name NAME shows.
function(korvath_rewrite_docs)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "SOURCE_DIR;OUT_DIR;PICTURES_VAR" "MARKDOWN")
    # Each document by its absolute source path, and the name it is written under.
    set(copied_paths "")
    foreach(md IN LISTS arg_MARKDOWN)
        cmake_path(ABSOLUTE_PATH md BASE_DIRECTORY ${arg_SOURCE_DIR} NORMALIZE)
        list(APPEND copied_paths ${md})
    endforeach()

    set(pictures "")
    foreach(md IN LISTS copied_paths)
        if(NOT CMAKE_SCRIPT_MODE_FILE)
            set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${md})
        endif()
        file(READ ${md} text)
        cmake_path(GET md PARENT_PATH md_dir)
        cmake_path(GET md FILENAME md_name)
        set(doc_pictures "")
        # Targets of inline links and images: "](target)" and "](target "title")". A bracket
        # would split a CMake list wrongly, so "](" stands as a marker while the links are read.
        set(mark "@KORVATH_LINK@")
        string(REPLACE "](" "${mark}" text "${text}")
        string(REGEX MATCHALL "${mark}[^)# ][^) ]*[) ]" links "${text}")
        list(REMOVE_DUPLICATES links)
        foreach(link IN LISTS links)
            string(REGEX REPLACE "^${mark}(.*).$" "\\1" target "${link}")
            if(target MATCHES "^[a-zA-Z][a-zA-Z0-9+.-]*:")
                continue()  # http:, https:, mailto:, file: stay as they are
            endif()
            string(REGEX REPLACE "#.*$" "" file_part "${target}")
            string(REGEX MATCH "#.*$" anchor "${target}")
            cmake_path(ABSOLUTE_PATH file_part BASE_DIRECTORY ${md_dir} NORMALIZE
                OUTPUT_VARIABLE source)
            cmake_path(GET source FILENAME name)
            string(REGEX REPLACE "([][+.*?^$()|\\\\])" "\\\\\\1" quoted "${target}")
            if(source IN_LIST copied_paths)
                string(REPLACE "${mark}${target}" "${mark}${name}${anchor}" text "${text}")
            elseif(name MATCHES "\\.(png|jpg|svg)$")
                if(NOT EXISTS ${source})
                    message(FATAL_ERROR "${md} shows ${target}, which does not exist")
                endif()
                # One folder for all: two pictures of one name would overwrite each other.
                foreach(other IN LISTS pictures)
                    cmake_path(GET other FILENAME other_name)
                    if(other_name STREQUAL name AND NOT other STREQUAL source)
                        message(FATAL_ERROR "Both ${other} and ${source} are shown as images/${name}")
                    endif()
                endforeach()
                list(APPEND pictures ${source})
                list(APPEND doc_pictures ${source})
                string(REPLACE "${mark}${target}" "${mark}images/${name}" text "${text}")
            else()
                # Not copied: "[text](target)" becomes "text".
                string(REGEX REPLACE "\\[([^[\n]*)${mark}${quoted}[^)]*\\)" "\\1" text "${text}")
            endif()
        endforeach()
        string(REPLACE "${mark}" "](" text "${text}")
        file(WRITE ${arg_OUT_DIR}/${md_name} "${text}")
        set(${arg_PICTURES_VAR}_${md_name} ${doc_pictures} PARENT_SCOPE)
    endforeach()
    list(REMOVE_DUPLICATES pictures)
    set(${arg_PICTURES_VAR} ${pictures} PARENT_SCOPE)
endfunction()

function(korvath_install_docs)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "DESTINATION" "MARKDOWN;HTML")
    set(out_dir ${PROJECT_BINARY_DIR}/installed-docs)
    korvath_rewrite_docs(SOURCE_DIR ${PROJECT_SOURCE_DIR} OUT_DIR ${out_dir}
        MARKDOWN ${arg_MARKDOWN} PICTURES_VAR pictures)
    foreach(md IN LISTS arg_MARKDOWN)
        cmake_path(GET md FILENAME md_name)
        install(FILES ${out_dir}/${md_name} DESTINATION ${arg_DESTINATION})
    endforeach()
    install(FILES ${pictures} DESTINATION ${arg_DESTINATION}/images)

    set(pages_dir ${PROJECT_BINARY_DIR}/doc)
    set(pages "")
    foreach(md IN LISTS arg_HTML)
        cmake_path(GET md FILENAME md_name)
        cmake_path(GET md STEM stem)
        set(page ${pages_dir}/${stem}.html)
        set(copy_pictures "")
        if(pictures_${md_name})
            set(copy_pictures COMMAND ${CMAKE_COMMAND} -E copy_if_different ${pictures_${md_name}}
                ${pages_dir}/images)
        endif()
        add_custom_command(
            OUTPUT ${page}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${pages_dir}/images
            ${copy_pictures}
            COMMAND ${CMAKE_COMMAND} -DIN=${out_dir}/${md_name} -DOUT=${page}
                -P ${PROJECT_SOURCE_DIR}/cmake/TourHtml.cmake
            DEPENDS ${out_dir}/${md_name} ${pictures_${md_name}} ${PROJECT_SOURCE_DIR}/cmake/TourHtml.cmake
            COMMENT "Making the page ${stem}.html of ${md}"
            VERBATIM)
        list(APPEND pages ${page})
        install(FILES ${page} DESTINATION ${arg_DESTINATION})
    endforeach()
    if(pages)
        add_custom_target(korvath_doc_pages ALL DEPENDS ${pages})
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT DEFINED DESTINATION OR NOT DEFINED MARKDOWN)
        message(FATAL_ERROR "usage: cmake -DDESTINATION=dir -DMARKDOWN=file[;file...] -P InstallDocs.cmake")
    endif()
    cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH source_dir)
    cmake_path(ABSOLUTE_PATH DESTINATION NORMALIZE)
    korvath_rewrite_docs(SOURCE_DIR ${source_dir} OUT_DIR ${DESTINATION} MARKDOWN ${MARKDOWN}
        PICTURES_VAR pictures)
    file(COPY ${pictures} DESTINATION ${DESTINATION}/images)
endif()
