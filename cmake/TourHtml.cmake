# The tour as a page of its own for the native build: a browser shows the installed tour.md as
# raw Markdown without its pictures, so the build makes tour.html beside it, and the gallery's
# index page links that.
#
#   cmake -DIN=tour.md -DOUT=tour.html -P cmake/TourHtml.cmake
#
# IN is the tour as cmake/InstallDocs.cmake rewrites it (its pictures in images/ beside it). The
# Markdown read is what the tour is written in, read as web/tour/markdown.js reads it for the
# browser build's copy (web/test/markdown.test.js checks that the two agree): ATX headings,
# paragraphs, "- " lists with indented continuation lines, fenced code, lines of raw HTML (the
# steps' anchors), HTML comments (left out, the browser-only passages with them), and inline
# links, images, **strong**, *emphasis* and `code`. Everything else
# is text, escaped. CMake is all it needs, so every native build, cross builds included, makes it.
#
#   cmake -DIN=x.md -DOUT=x.html -DBODY_ONLY=ON -P cmake/TourHtml.cmake
#
# writes only the body's HTML, as markdown.js's toHtml gives it.

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED IN OR NOT DEFINED OUT)
    message(FATAL_ERROR "usage: cmake -DIN=tour.md -DOUT=tour.html [-DBODY_ONLY=ON] -P TourHtml.cmake")
endif()

function(tour_escape text out_var)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    string(REPLACE "\"" "&quot;" text "${text}")
    set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# One line's worth of inline Markdown. Code spans are cut out first so that nothing inside them
# is read as a link or emphasis.
function(tour_inline text out_var)
    set(out "")
    while(TRUE)
        if(text MATCHES "^([^`]*)`([^`]+)`(.*)$")
            set(plain "${CMAKE_MATCH_1}")
            set(code "${CMAKE_MATCH_2}")
            set(rest "${CMAKE_MATCH_3}")
        else()
            set(plain "${text}")
            set(code "")
            set(rest "")
        endif()
        tour_escape("${plain}" plain)
        string(REGEX REPLACE "!\\[([^]]*)\\]\\(([^) \t]+)\\)" "<img src=\"\\2\" alt=\"\\1\">" plain "${plain}")
        string(REGEX REPLACE "\\[([^]]+)\\]\\(([^) \t]+)\\)" "<a href=\"\\2\">\\1</a>" plain "${plain}")
        string(REGEX REPLACE "\\*\\*([^*]+)\\*\\*" "<strong>\\1</strong>" plain "${plain}")
        string(REGEX REPLACE "\\*([^* \t][^*]*)\\*" "<em>\\1</em>" plain "${plain}")
        string(APPEND out "${plain}")
        if(code STREQUAL "")
            break()
        endif()
        tour_escape("${code}" code)
        string(APPEND out "<code>${code}</code>")
        set(text "${rest}")
    endwhile()
    set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

file(READ "${IN}" markdown)
string(REPLACE "\r\n" "\n" markdown "${markdown}")
string(REPLACE "\r" "\n" markdown "${markdown}")

# The lines are taken one at a time off the front of the text: as a CMake list, a ";" or a
# bracket in the text would split or join them wrongly.
set(body "")
set(paragraph "")       # the open paragraph's lines, converted, each after a newline
set(items "")           # the open list's finished items
set(item "")            # the open item's lines, converted
set(in_list FALSE)
set(in_code FALSE)
set(in_comment FALSE)
set(code "")

macro(tour_flush)
    if(NOT paragraph STREQUAL "")
        string(SUBSTRING "${paragraph}" 1 -1 paragraph)
        string(APPEND body "<p>${paragraph}</p>\n")
        set(paragraph "")
    endif()
    if(in_list)
        string(APPEND items "<li>${item}</li>\n")
        string(APPEND body "<ul>\n${items}</ul>\n")
        set(items "")
        set(item "")
        set(in_list FALSE)
    endif()
endmacro()

set(rest "${markdown}")
set(more TRUE)
while(more)
    string(FIND "${rest}" "\n" end)
    if(end EQUAL -1)
        set(line "${rest}")
        set(more FALSE)
    else()
        string(SUBSTRING "${rest}" 0 ${end} line)
        math(EXPR next "${end} + 1")
        string(SUBSTRING "${rest}" ${next} -1 rest)
    endif()

    # HTML comments are left out, as Markdown viewers leave them out: a comment's lines from its
    # "<!--" to the first line that holds "-->", and a browser-only passage (the browser page's
    # own words) from its "<!-- browser-only" line to a line that is "-->" alone.
    string(STRIP "${line}" marker)
    if(in_comment)
        if(comment_ends_alone)
            if(marker STREQUAL "-->")
                set(in_comment FALSE)
            endif()
        elseif(line MATCHES "-->")
            set(in_comment FALSE)
        endif()
        continue()
    endif()
    if(marker STREQUAL "<!-- browser-only")
        set(in_comment TRUE)
        set(comment_ends_alone TRUE)
        continue()
    elseif(marker MATCHES "^<!--")
        if(NOT line MATCHES "-->")
            set(in_comment TRUE)
            set(comment_ends_alone FALSE)
        endif()
        continue()
    endif()

    if(in_code)
        if(line MATCHES "^```")
            tour_escape("${code}" code)
            string(APPEND body "<pre><code>${code}</code></pre>\n")
            set(in_code FALSE)
        elseif(code_started)
            string(APPEND code "\n${line}")
        else()
            set(code "${line}")
            set(code_started TRUE)
        endif()
        continue()
    endif()

    string(STRIP "${line}" stripped)
    if(line MATCHES "^```")
        tour_flush()
        set(in_code TRUE)
        set(code "")
        set(code_started FALSE)
    elseif(stripped STREQUAL "")
        tour_flush()
    elseif(line MATCHES "^(#|##|###|####|#####|######)[ \t]+(.*)$")
        tour_flush()
        string(LENGTH "${CMAKE_MATCH_1}" level)
        # Closing hashes go, with the blanks about them.
        string(REGEX REPLACE "[ \t]+$" "" heading "${CMAKE_MATCH_2}")
        string(REGEX REPLACE "#+$" "" heading "${heading}")
        string(REGEX REPLACE "[ \t]+$" "" heading "${heading}")
        tour_inline("${heading}" heading)
        string(APPEND body "<h${level}>${heading}</h${level}>\n")
    elseif(line MATCHES "^<")
        tour_flush()
        string(APPEND body "${line}\n")
    elseif(line MATCHES "^[-*][ \t]+(.*)$")
        set(text "${CMAKE_MATCH_1}")
        if(NOT paragraph STREQUAL "")
            tour_flush()
        endif()
        if(in_list)
            string(APPEND items "<li>${item}</li>\n")
        endif()
        set(in_list TRUE)
        tour_inline("${text}" item)
    elseif(in_list AND line MATCHES "^[ \t]+[^ \t]")
        tour_inline("${stripped}" text)
        string(APPEND item "\n${text}")
    else()
        if(in_list)
            tour_flush()
        endif()
        tour_inline("${line}" text)
        string(APPEND paragraph "\n${text}")
    endif()
endwhile()
# A fence left open ends with the text.
if(in_code)
    tour_escape("${code}" code)
    string(APPEND body "<pre><code>${code}</code></pre>\n")
endif()
tour_flush()

if(BODY_ONLY)
    file(WRITE "${OUT}" "${body}")
    return()
endif()

# A whole page, titled by the first heading, that reads well on its own.
set(title "Korvath")
if(markdown MATCHES "(^|\n)#[ \t]+([^\n]*)")
    string(STRIP "${CMAKE_MATCH_2}" title)
    tour_escape("${title}" title)
endif()
file(WRITE "${OUT}" "<!doctype html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>${title}</title>
<style>
body { font-family: sans-serif; line-height: 1.5; max-width: 800px; margin: 0 auto; padding: 0 1em; }
img { max-width: 100%; height: auto; }
code { font-size: 95%; }
</style>
</head>
<body>
<main>
${body}</main>
</body>
</html>
")
