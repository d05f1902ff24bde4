# End-to-end cases of the paths that search, get and count, and ed, on
# small files cut from real ones: mime.xml (three records of a shared MIME
# database, a default namespace, two-blank indentation) and fonts.conf (a
# font configuration: tabs, comments, blank lines).

# MARK: get and count
zarvo_e2e(query.predicate ARGS get mime.xml "mime-info/mime-type[@type='application/pdf']/comment"
  OUT_REGEX "^PDF document\n$" UNCHANGED mime.xml)
zarvo_e2e(query.all ARGS get --all mime.xml "//mime-type[@type='application/pdf']/alias/@type"
  OUT_REGEX "^application/x-pdf\nimage/pdf\napplication/acrobat\napplication/nappdf\n$")
# Every child of fontconfig that has a test, not only the first child.
zarvo_e2e(query.backtracking ARGS get --all fonts.conf "fontconfig/*/test/@name"
  OUT_REGEX "^family\nfamily\nfamily\nfamily\n$")
zarvo_e2e(query.text-step ARGS get --all fonts.conf "//edit[@name='family']/string/text()"
  OUT_REGEX "^monospace\nsans-serif\nsans-serif\nsystem-ui\n$")
zarvo_e2e(query.count ARGS count mime.xml //comment OUT_REGEX "^8\n$")
zarvo_e2e(query.count-none ARGS count mime.xml //nothing OUT_REGEX "^0\n$")
zarvo_e2e(query.several-files ARGS count mime.xml fonts.conf //dir
  OUT_REGEX "^mime.xml: 0\nfonts.conf: 4\n$")
zarvo_e2e(query.several-files-get ARGS get fonts.conf - "//dir[@prefix]" STDIN ../data/fonts.conf
  OUT_REGEX "^fonts.conf: fonts\n-: fonts\n$")
zarvo_e2e(query.standard-input ARGS get - "fontconfig/cachedir[2]" STDIN ../data/fonts.conf
  OUT_REGEX "^fontconfig\n$")
zarvo_e2e(query.check-standard-input ARGS check - STDIN ../data/fonts.conf
  OUT_TEXT "-: well-formed XML\n-: the module reads it: 39 elements, no repairs\n")
# One file that cannot be loaded does not stop the others; the worst status.
zarvo_e2e(query.several-files-missing ARGS count fonts.conf nofile.xml //dir STATUS 2
  OUT_REGEX "^fonts.conf: 4\n$" ERR_TEXT "zarvo-xml: cannot load nofile.xml: no such file\n")
zarvo_e2e(query.nearest-name ARGS get fonts.conf fontconfig/confg STATUS 1
  ERR_TEXT "zarvo-xml: fonts.conf: nothing matches fontconfig/confg: no confg under /fontconfig; its children are description, dir, match, selectfont, include, cachedir, config; did you mean config?\n")
zarvo_e2e(query.no-such-value ARGS get mime.xml "mime-info/mime-type[@type='x']" STATUS 1
  ERR_TEXT "zarvo-xml: mime.xml: nothing matches mime-info/mime-type[@type='x']: no mime-type[@type='x'] under /mime-info: 3 mime-type elements are there, none passes [@type='x']\n")
zarvo_e2e(query.element-with-children ARGS get mime.xml "//mime-type[1]" STATUS 1
  ERR_TEXT "zarvo-xml: mime.xml: //mime-type[1] is an element with child elements, so it has no data of its own; name one of its children, or an attribute with /@NAME\n")
zarvo_e2e(query.outside-the-subset ARGS count fonts.conf "fontconfig/match[position()=1]" STATUS 2
  OUT_REGEX "^$"
  ERR_TEXT "zarvo-xml: bad path \"fontconfig/match[position()=1]\": the function \"position()\" is not part of the paths zarvo-xml reads; [n] selects the n-th\n")

# MARK: ed
# One editing task each: the edit's bytes (the original with the one edited
# span replaced, every other byte as it was) and, where xmlstarlet is
# installed, the same task through it giving the same tree. xmlstarlet
# needs a prefix for a default namespace (-N); zarvo-xml matches names as
# written.
find_program(XMLSTARLET xmlstarlet)
set(mime_ns "m=http://www.freedesktop.org/standards/shared-mime-info")
set(gir_ns "core=http://www.gtk.org/introspection/core/1.0")

function(zarvo_e2e_peer name)
  cmake_parse_arguments(PARSE_ARGV 1 P "" "" "ARGS;PEER_ARGS")
  string(REPLACE ";" "|" args "${P_ARGS}")
  string(REPLACE ";" "|" peer_args "${P_PEER_ARGS}")
  add_test(NAME e2e.peer.${name}
    COMMAND ${CMAKE_COMMAND}
      -DTOOL=$<TARGET_FILE:zarvo-xml>
      "-DEMULATOR=${E2E_EMULATOR}"
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/work/peer.${name}
      "-DDATA=${E2E_DATA}"
      "-DARGS=${args}"
      "-DPEER_ARGS=${peer_args}"
      -DPEER=${XMLSTARLET}
      -P ${E2E_DIR}/PeerCase.cmake)
  set_tests_properties(e2e.peer.${name} PROPERTIES LABELS e2e TIMEOUT 120
    SKIP_REGULAR_EXPRESSION "e2e-skip:")
endfunction()

# zarvo_ed_task(NAME FILE file OPS ops... [PEER_OPS ops...] OLD span NEW span)
function(zarvo_ed_task name)
  cmake_parse_arguments(PARSE_ARGV 1 T "" "FILE;OLD;NEW" "OPS;PEER_OPS")
  zarvo_e2e(ed.${name} ARGS ed ${T_OPS} -o out.xml ${T_FILE} UNCHANGED ${T_FILE}
    EDIT_ORIGINAL tests/e2e/data/${T_FILE} EDIT_RESULT out.xml
    EDIT_OLD "${T_OLD}" EDIT_NEW "${T_NEW}")
  if(T_PEER_OPS)
    zarvo_e2e_peer(${name} ARGS ed ${T_OPS} ${T_FILE} PEER_ARGS ed ${T_PEER_OPS} ${T_FILE})
  endif()
endfunction()

set(pdf "mime-info/mime-type[@type='application/pdf']")
set(peer_pdf "/m:mime-info/m:mime-type[@type='application/pdf']")
zarvo_ed_task(insert-element FILE mime.xml
  OPS -a "${pdf}/glob" -t elem -n glob -i "${pdf}/glob[2]" -t attr -n pattern -v "*.pdfa"
  PEER_OPS -N ${mime_ns} -a "${peer_pdf}/m:glob" -t elem -n glob -i "$prev" -t attr -n pattern -v "*.pdfa"
  OLD "<glob pattern=\"*.pdf\"/>\n" NEW "<glob pattern=\"*.pdf\"/>\n    <glob pattern=\"*.pdfa\"/>\n")
zarvo_ed_task(delete-element FILE mime.xml
  OPS -d "${pdf}/alias[2]" PEER_OPS -N ${mime_ns} -d "${peer_pdf}/m:alias[2]"
  OLD "    <alias type=\"image/pdf\"/>\n" NEW "")
# A last child takes its own line: the parent's end tag keeps its place.
zarvo_ed_task(delete-last-child FILE mime.xml
  OPS -d "${pdf}/alias[4]" PEER_OPS -N ${mime_ns} -d "${peer_pdf}/m:alias[4]"
  OLD "    <alias type=\"application/nappdf\"/>\n" NEW "")
# The blank line behind it stays, and the comment after it keeps its column.
zarvo_ed_task(delete-before-blank-line FILE fonts.conf
  OPS -d "fontconfig/dir[.='~/.fonts']" PEER_OPS -d "/fontconfig/dir[.='~/.fonts']"
  OLD "\t<dir>~/.fonts</dir>\n" NEW "")
zarvo_ed_task(update-data FILE mime.xml
  OPS -u "${pdf}/comment[.='PDF document']" -v "PDF & more"
  PEER_OPS -N ${mime_ns} -u "${peer_pdf}/m:comment[.='PDF document']" -v "PDF & more"
  OLD "<comment>PDF document</comment>" NEW "<comment>PDF &amp; more</comment>")
# Tags over several lines keep their lines.
zarvo_ed_task(update-attribute FILE girepository.gir
  OPS -u "repository/namespace/alias[@name='CallableInfo']/doc/@line" -v 47
  PEER_OPS -N ${gir_ns} -u "/core:repository/core:namespace/core:alias[@name='CallableInfo']/core:doc/@line" -v 47
  OLD "line=\"46\">" NEW "line=\"47\">")
zarvo_ed_task(delete-attribute FILE girepository.gir
  OPS -d "repository/namespace/alias[1]/doc/@filename"
  PEER_OPS -N ${gir_ns} -d "/core:repository/core:namespace/core:alias[1]/core:doc/@filename"
  OLD "\n           filename=\"girepository/gitypes.h\"\n           line=\"168\""
  NEW "\n           line=\"168\"")
zarvo_ed_task(rename-element FILE girepository.gir
  OPS -r "//alias[@name='ArgInfo']/source-position" -v position
  PEER_OPS -N ${gir_ns} -r "//core:alias[@name='ArgInfo']/core:source-position" -v position
  OLD "<source-position filename=\"girepository/gitypes.h\" line=\"173\"/>"
  NEW "<position filename=\"girepository/gitypes.h\" line=\"173\"/>")
zarvo_ed_task(rename-attribute FILE girepository.gir
  OPS -r "//alias[@name='ArgInfo']/@c:type" -v c:ctype
  OLD "<alias name=\"ArgInfo\" c:type=\"GIArgInfo\">" NEW "<alias name=\"ArgInfo\" c:ctype=\"GIArgInfo\">")
zarvo_ed_task(rename-with-content FILE girepository.gir
  OPS -r "repository/namespace/alias[@name='CallbackInfo']" -v callback-alias
  PEER_OPS -N ${gir_ns} -r "/core:repository/core:namespace/core:alias[@name='CallbackInfo']" -v callback-alias
  OLD "<alias name=\"CallbackInfo\" c:type=\"GICallbackInfo\">\n      <doc xml:space=\"preserve\"\n           filename=\"girepository/gitypes.h\"\n           line=\"69\">Represents a callback, eg arguments and return value.</doc>\n      <source-position filename=\"girepository/gitypes.h\" line=\"74\"/>\n      <type name=\"BaseInfo\" c:type=\"GIBaseInfo\"/>\n    </alias>"
  NEW "<callback-alias name=\"CallbackInfo\" c:type=\"GICallbackInfo\">\n      <doc xml:space=\"preserve\"\n           filename=\"girepository/gitypes.h\"\n           line=\"69\">Represents a callback, eg arguments and return value.</doc>\n      <source-position filename=\"girepository/gitypes.h\" line=\"74\"/>\n      <type name=\"BaseInfo\" c:type=\"GIBaseInfo\"/>\n    </callback-alias>")
# A tab-indented file: the new element takes its tab.
zarvo_ed_task(append-tabbed FILE fonts.conf
  OPS -a "fontconfig/dir[last()]" -t elem -n dir -v /opt/fonts
  PEER_OPS -a "/fontconfig/dir[last()]" -t elem -n dir -v /opt/fonts
  OLD "\t<dir>~/.fonts</dir>\n" NEW "\t<dir>~/.fonts</dir>\n\t<dir>/opt/fonts</dir>\n")
# Several operations in order, each on what the one before left.
zarvo_ed_task(several-operations FILE fonts.conf
  OPS -d "fontconfig/dir[2]" -u "fontconfig/dir[@prefix='xdg']/@prefix" -v cwd
      -s "fontconfig/dir[1]" -t attr -n salt -v 1 -r "fontconfig/dir[1]" -v fontdir
  PEER_OPS -d "/fontconfig/dir[2]" -u "/fontconfig/dir[@prefix='xdg']/@prefix" -v cwd
      -s "/fontconfig/dir[1]" -t attr -n salt -v 1 -r "/fontconfig/dir[1]" -v fontdir
  OLD "\t<dir>/usr/share/fonts</dir>\n\t<dir>/usr/local/share/fonts</dir>\n\t<dir prefix=\"xdg\">fonts</dir>"
  NEW "\t<fontdir salt=\"1\">/usr/share/fonts</fontdir>\n\t<dir prefix=\"cwd\">fonts</dir>")
# Every match: the four aliases of the record, in one operation.
zarvo_e2e_peer(every-match ARGS ed -r "${pdf}/alias/@type" -v mime mime.xml
  PEER_ARGS ed -N ${mime_ns} -r "${peer_pdf}/m:alias/@type" -v mime mime.xml)

# -P and -S of scripts written for xmlstarlet ask for what every edit does.
zarvo_e2e(ed.keep-formatting-options ARGS ed -P -S -u "fontconfig/dir[1]" -v /srv/fonts -o out.xml fonts.conf
  EDIT_ORIGINAL tests/e2e/data/fonts.conf EDIT_RESULT out.xml
  EDIT_OLD "<dir>/usr/share/fonts</dir>" EDIT_NEW "<dir>/srv/fonts</dir>")

# Standard streams and several files.
zarvo_e2e(ed.standard-streams ARGS ed -u "fontconfig/dir[@prefix='xdg']" -v share -o - -
  STDIN ../data/fonts.conf EDIT_ORIGINAL tests/e2e/data/fonts.conf EDIT_RESULT stdout.txt
  EDIT_OLD "<dir prefix=\"xdg\">fonts</dir>" EDIT_NEW "<dir prefix=\"xdg\">share</dir>")
zarvo_e2e(ed.in-place-several ARGS ed -L -s "/*" -t attr -n edited -v yes mime.xml fonts.conf
  EDIT_ORIGINAL tests/e2e/data/mime.xml EDIT_RESULT mime.xml
  EDIT_OLD "shared-mime-info\">" EDIT_NEW "shared-mime-info\" edited=\"yes\">" OUT_REGEX "^$")
zarvo_e2e(ed.in-place-several-second ARGS ed -L -s "/*" -t attr -n edited -v yes mime.xml fonts.conf
  EDIT_ORIGINAL tests/e2e/data/fonts.conf EDIT_RESULT fonts.conf
  EDIT_OLD "<fontconfig>" EDIT_NEW "<fontconfig edited=\"yes\">")

zarvo_e2e(set.standard-streams ARGS set - "fontconfig/dir[@prefix='xdg']" --text share -o -
  STDIN ../data/fonts.conf EDIT_ORIGINAL tests/e2e/data/fonts.conf EDIT_RESULT stdout.txt
  EDIT_OLD "<dir prefix=\"xdg\">fonts</dir>" EDIT_NEW "<dir prefix=\"xdg\">share</dir>")

# Nothing matched, refused: the file stays as it was and nothing is printed.
zarvo_e2e(ed.nothing-matches ARGS ed -L -u "fontconfig/dir[1]" -v x -d "fontconfig/dri" fonts.conf
  STATUS 1 UNCHANGED fonts.conf OUT_REGEX "^$"
  ERR_TEXT "zarvo-xml: fonts.conf: -d fontconfig/dri matches nothing: no dri under /fontconfig; its children are description, dir, match, selectfont, include, cachedir, config; did you mean dir? (fonts.conf not written)\n")
zarvo_e2e(ed.refused-name ARGS ed -L -a "fontconfig/dir[1]" -t elem -n 1dir -v x fonts.conf
  STATUS 1 UNCHANGED fonts.conf
  ERR_TEXT "zarvo-xml: refused -a fontconfig/dir[1]: \"1dir\" is not an element name: a name cannot start with '1' (nothing written)\n")
zarvo_e2e(ed.refused-rename ARGS ed -L -r "fontconfig/dir/@prefix" -v "a b" fonts.conf
  STATUS 1 UNCHANGED fonts.conf
  ERR_TEXT "zarvo-xml: refused -r fontconfig/dir/@prefix: \"a b\" is not an attribute name: a name cannot hold U+0020 (nothing written)\n")
# --loose hands the name to the module, which refuses what it cannot read back.
zarvo_e2e(ed.loose ARGS ed -L --loose -a "fontconfig/dir[1]" -t elem -n "a b" -v x fonts.conf
  STATUS 1 UNCHANGED fonts.conf
  ERR_TEXT "zarvo-xml: fonts.conf: -a fontconfig/dir[1]: the module refused the element: \"a b\" is not an element name: no blanks and none of < > / = ' \" & \\ ? ! (fonts.conf not written)\n")
zarvo_e2e(ed.second-root ARGS ed -L -a "/*" -t elem -n other fonts.conf STATUS 1 UNCHANGED fonts.conf
  ERR_TEXT "zarvo-xml: fonts.conf: the edits leave the document without its one top-level element (none, or a second one beside it); --loose writes it all the same (fonts.conf not written)\n")
zarvo_e2e(ed.wrong-target ARGS ed -a "fontconfig/dir/@prefix" -t elem -n x fonts.conf STATUS 2
  ERR_TEXT "zarvo-xml: -a places beside or inside elements: its path ends in an element step\n")
foreach(entry
    "-u|-u needs a value"
    "-u;a|-u needs -v VALUE"
    "-d;a;-v;x|-d takes no -v"
    "-i;a;-n;x|-i needs -t elem, attr or text"
    "-i;a;-t;node;-n;x|-t takes elem, attr or text, not \"node\""
    "-a;a;-t;text|-a -t text needs a -v VALUE that is not empty"
    "-v;x;-d;a|-v belongs to an operation"
    "-d;a|ed needs a FILE"
    "-d;a;-L;-o;out.xml;f.xml|-L and -o exclude each other"
    "-d;a;f.xml;g.xml|ed edits several files only in place"
    "-m;a;b;f.xml|unknown option -m for ed"
    "-N;m=urn:x;-d;m:a;f.xml|-N is not needed: names match as the file writes them"
    "-O;-d;a;f.xml|-O is not offered")
  string(FIND "${entry}" "|" bar)
  string(SUBSTRING "${entry}" 0 ${bar} args)
  math(EXPR after "${bar} + 1")
  string(SUBSTRING "${entry}" ${after} -1 message)
  string(MD5 id "${args}")
  string(SUBSTRING "${id}" 0 8 id)
  zarvo_e2e(usage.ed-${id} ARGS ed ${args} STATUS 2 ERR_REGEX "^zarvo-xml: ${message}")
endforeach()

# A loaded file may hold a NUL, where a text answer ends: what reaches
# standard output is still every byte of the document.
zarvo_e2e(ed.nul-to-stdout ARGS ed -u a -v y nul-byte.xml
  OUT ed-nul-stdout.out UNCHANGED nul-byte.xml)
zarvo_e2e(set.nul-to-stdout ARGS set nul-byte.xml a --text z -o -
  OUT set-nul-stdout.out UNCHANGED nul-byte.xml)
