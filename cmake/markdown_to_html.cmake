# One Markdown page as a stand-alone HTML page: cmark-gfm with tables, links to other .md pages
# turned to .html, the first heading as the title.
#   cmake -DCMARK=cmark-gfm -DINPUT=page.md -DOUTPUT=page.html -P markdown_to_html.cmake
execute_process(COMMAND ${CMARK} --to html --extension table --extension autolink
                INPUT_FILE ${INPUT} OUTPUT_VARIABLE body RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmark-gfm failed on ${INPUT}")
endif()
string(REGEX REPLACE "href=\"([^\":#]+)\\.md([\"#])" "href=\"\\1.html\\2" body "${body}")
file(STRINGS ${INPUT} headings REGEX "^# ")
list(GET headings 0 title)
string(REGEX REPLACE "^# " "" title "${title}")
string(REPLACE "&" "&amp;" title "${title}")
string(REPLACE "<" "&lt;" title "${title}")
file(WRITE ${OUTPUT} "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<title>${title}</title>
<style>
body { font-family: sans-serif; max-width: 50em; margin: 2em auto; padding: 0 1em; line-height: 1.45; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #bbb; padding: 0.3em 0.6em; vertical-align: top; text-align: left; }
code, pre { font-family: monospace; background: #f2f2f2; }
pre { padding: 0.6em; overflow-x: auto; }
img { max-width: 100%; }
</style>
</head>
<body>
${body}</body>
</html>
")
