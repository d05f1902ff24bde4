# The end-to-end cases. Expected outputs are files beside this one; every
# expected line was checked against what the operation must answer.

# MARK: Call scripts, one per area of the interface
foreach(script lifecycle navigation reading repair)
  zarvo_e2e(script.${script} ARGS run --echo ${script}.calls OUT ${script}.out)
endforeach()
# These show the module's own answers 0 as well: --loose hands it what is
# no XML, --keep-going goes on after each failure (the status is then 1).
foreach(script files insertion refusals attributes subdocuments)
  zarvo_e2e(script.${script} ARGS run --echo --loose --keep-going ${script}.calls
    STATUS 1 OUT ${script}.out)
endforeach()
# files.calls saves copies that must equal their originals byte for byte.
zarvo_e2e(script.files-bytes ARGS run --keep-going files.calls STATUS 1
  UNCHANGED roundtrip-copy.xml=roundtrip.xml nul-copy.xml=nul-byte.xml)

# A script stops with status 1 at a failure, before the lines behind it:
# nothing is saved after a load that read nothing, nor after an edit that
# would write what is no XML.
zarvo_e2e(script.stop-after-load ARGS run stop-load.calls STATUS 1 ABSENT x.conf
  OUT_REGEX "^0 \\(not loaded: no such file\\)\n$"
  ERR_TEXT "zarvo-xml: stop-load.calls:2: stopped: LoadFromFile did not read its file (--keep-going goes on)\n")
zarvo_e2e(script.keep-going ARGS run --keep-going stop-load.calls STATUS 1
  OUT_REGEX "^0 \\(not loaded: no such file\\)\n1\n$" ERR_REGEX "^$")
zarvo_e2e(script.stop-at-name ARGS run stop-edit.calls STATUS 1 UNCHANGED catalogue.xml
  OUT_REGEX "^1\n1\n1 \"b2\"\nnot called: \"1gnore\" is not an attribute name: a name cannot start with '1'\n$"
  ERR_REGEX "^zarvo-xml: stop-edit.calls:5: stopped: SetAttribute was not called: ")
zarvo_e2e(script.stop-at-control ARGS run stop-control.calls STATUS 1 UNCHANGED catalogue.xml
  OUT_REGEX "not called: the text holds U\\+0001 at byte 2, a character XML does not allow\n$"
  ERR_REGEX "^zarvo-xml: stop-control.calls:4: stopped: SetElementText was not called")
# --loose hands the name to the module, which takes it.
zarvo_e2e(script.loose ARGS run --loose stop-edit.calls
  OUT_REGEX "^1\n1\n1 \"b2\"\n1\n1\n$" ERR_REGEX "^$")
zarvo_e2e(script.goto ARGS run --echo --keep-going goto.calls STATUS 1 OUT goto.out
  ERR_REGEX "^$")
# A 0-byte file was read: it is no failure, and saving it loses nothing.
zarvo_e2e(script.empty-file ARGS run --echo empty-file.calls PREPARE sparse:empty.xml:0
  OUT empty-file.out ERR_REGEX "^$")
zarvo_e2e(script.stdin ARGS run - STDIN stdin.calls OUT stdin.out)

# The bundled examples.
foreach(script navigate build)
  zarvo_e2e(example.${script} ARGS run --echo ${script}.calls OUT example-${script}.out)
endforeach()
zarvo_e2e(example.edit ARGS run --echo edit.calls OUT example-edit.out
  FILES catalogue-edited.xml=catalogue-edited.xml UNCHANGED catalogue.xml)

# MARK: Subcommands
zarvo_e2e(check.well-formed ARGS check catalogue.xml OUT check-catalogue.out)
zarvo_e2e(check.repaired ARGS check catalogue.xml broken.xml STATUS 1
  OUT check-both.out)
zarvo_e2e(check.module-only ARGS check --module-only catalogue.xml broken.xml STATUS 1
  OUT check-module-only.out)
# Each kind of broken file (data/check/): the first fault's line, column
# and reason, the verdict, and what the module made of the file. Texts
# write ";" as <semicolon> and "]" as <rb>, which a CMake list would take
# as its own.
set(none "1 element, no repairs")
set(broken_files
  "bare-ampersand|1:9: '&' must start a reference such as &amp<semicolon> or &#38<semicolon> (write &amp<semicolon> for a plain '&')|${none}"
  "iso-3166-2|5:54: '&' must start a reference such as &amp<semicolon> or &#38<semicolon> (write &amp<semicolon> for a plain '&')\ncheck/iso-3166-2.xml:6:52: '&' must start a reference such as &amp<semicolon> or &#38<semicolon> (write &amp<semicolon> for a plain '&')|5 elements, no repairs"
  "duplicate-attribute|1:16: attribute \"a\" is given twice in the start tag of <r>|${none}"
  "unquoted-value|1:6: the value of attribute \"a\" must be in quotes|1 element, 1 repair:|1:1: element <r> is not ended: the module ends it at its start tag"
  "attribute-without-value|2:10: attribute \"checked\" has no value: expected '=' and a quoted value|2 elements, 1 repair:|2:3: element <input> is not ended: the module ends it at its start tag"
  "lt-in-value|1:8: '<' is not allowed in an attribute value (write &lt<semicolon>)|${none}"
  "control-character|1:9: the character U+0007 is not allowed in XML|${none}"
  "double-hyphen-comment|2:8: \"--\" is not allowed inside a comment|${none}"
  "cdata-end-in-text|1:6: \"<rb><rb>>\" is not allowed in text (write <rb><rb>&gt<semicolon>)|${none}"
  "text-after-root|2:1: text after the root element|${none}"
  "invalid-utf8|1:7: invalid UTF-8: byte 0xC3 does not begin a well-formed sequence|${none}"
  "late-declaration|2:1: the XML declaration is allowed only at the very start of the file|${none}")
foreach(entry IN LISTS broken_files)
  set(rest "${entry}")
  set(count 0)
  while(NOT rest STREQUAL "")
    string(FIND "${rest}" "|" bar)
    if(bar EQUAL -1)
      set(field_${count} "${rest}")
      set(rest "")
    else()
      string(SUBSTRING "${rest}" 0 ${bar} field_${count})
      math(EXPR after "${bar} + 1")
      string(SUBSTRING "${rest}" ${after} -1 rest)
    endif()
    math(EXPR count "${count} + 1")
  endwhile()
  set(file check/${field_0}.xml)
  set(out "${file}:${field_1}\n${file}: not well-formed XML\n${file}: the module reads it: ${field_2}\n")
  if(count GREATER 3)
    string(APPEND out "${file}:${field_3}\n")
  endif()
  string(REPLACE "<semicolon>" ";" out "${out}")
  string(REPLACE "<rb>" "]" out "${out}")
  zarvo_e2e(check.broken-${field_0} ARGS check ${file} STATUS 1 ERR_REGEX "^$" OUT_TEXT "${out}")
endforeach()
# The repairs' positions, behind nodes of every kind.
zarvo_e2e(check.repairs ARGS check check/repairs.xml STATUS 1 OUT check-repairs.out)
zarvo_e2e(check.utf-16 ARGS check check/utf-16.xml OUT check-utf-16.out)
zarvo_e2e(check.latin-1 ARGS check check/latin-1.xml OUT check-latin-1.out)
# The module holds the file; no room is left for the checker's copy of it.
zarvo_e2e(check.no-memory ARGS check big.xml catalogue.xml STATUS 2 NATIVE_ONLY
  PREPARE sparse:big.xml:600000000 MEMORY_LIMIT 1000000000 OUT check-catalogue.out
  ERR_TEXT "zarvo-xml: not enough memory to check big.xml\n")
zarvo_e2e(check.missing ARGS check missing.xml catalogue.xml STATUS 2
  OUT check-catalogue.out ERR check-missing.err)
zarvo_e2e(tree.elements ARGS tree catalogue.xml OUT tree-catalogue.out)
zarvo_e2e(tree.nodes ARGS tree --nodes catalogue.xml OUT tree-nodes-catalogue.out)
zarvo_e2e(tree.repaired ARGS tree --nodes broken.xml OUT tree-nodes-broken.out)
zarvo_e2e(get.data ARGS get catalogue.xml catalogue/book[2]/title
  OUT get-title.out UNCHANGED catalogue.xml)
zarvo_e2e(get.attribute ARGS get catalogue.xml /catalogue/*[3]/@status
  OUT get-status.out UNCHANGED catalogue.xml)
zarvo_e2e(get.no-element ARGS get catalogue.xml catalogue/book[4] STATUS 1
  ERR_TEXT "zarvo-xml: catalogue.xml: nothing matches catalogue/book[4]: no book[4] under /catalogue: 3 book elements are there, none passes [4]\n")
zarvo_e2e(get.no-attribute ARGS get catalogue.xml catalogue/book/@isbn STATUS 1
  ERR_TEXT "zarvo-xml: catalogue.xml: nothing matches catalogue/book/@isbn: no attribute @isbn on /catalogue/book; its attributes are id, lang, status\n")
zarvo_e2e(get.bad-path ARGS get catalogue.xml catalogue/book[0] STATUS 2
  ERR_REGEX "^zarvo-xml: bad path")
zarvo_e2e(set.text ARGS set catalogue.xml catalogue/book[2]/price --text 17 -o out.xml
  UNCHANGED catalogue.xml
  EDIT_ORIGINAL examples/catalogue.xml EDIT_RESULT out.xml
  EDIT_OLD "15 &#x20AC;" EDIT_NEW "17")
zarvo_e2e(set.text-escaped ARGS set catalogue.xml catalogue/book/title --text "a & <b>"
  EDIT_ORIGINAL examples/catalogue.xml EDIT_RESULT catalogue.xml
  EDIT_OLD "XML &amp; Friends" EDIT_NEW "a &amp; &lt;b&gt;")
zarvo_e2e(set.attribute ARGS set catalogue.xml catalogue/book[3] --attr "status=in print"
  EDIT_ORIGINAL examples/catalogue.xml EDIT_RESULT catalogue.xml
  EDIT_OLD "status='out of print'" EDIT_NEW "status=\"in print\"")
zarvo_e2e(set.new-attribute ARGS set catalogue.xml catalogue/book --attr "isbn=1\"2" -o out.xml
  EDIT_ORIGINAL examples/catalogue.xml EDIT_RESULT out.xml
  EDIT_OLD "lang=\"en\">\n    <title>XML"
  EDIT_NEW "lang=\"en\" isbn=\"1&quot;2\">\n    <title>XML")
zarvo_e2e(set.refused-children ARGS set catalogue.xml catalogue/book --text x STATUS 1
  UNCHANGED catalogue.xml
  ERR_TEXT "zarvo-xml: the module refused to set the data of catalogue/book: it has child elements (set the data of one of them)\n")
zarvo_e2e(set.refused-name-loose ARGS set catalogue.xml catalogue/book --attr "a b=1" --loose
  STATUS 1 UNCHANGED catalogue.xml
  ERR_TEXT "zarvo-xml: the module refused to set a b of catalogue/book: \"a b\" is not an attribute name: no blanks and none of < > / = ' \" & \\ ? !\n")
# Names that are no XML names, and characters XML does not allow, are
# refused before the file is loaded; nothing is written.
string(ASCII 1 control)
string(ASCII 195 lead)  # a UTF-8 lead byte with nothing behind it
set(refused_edits
  "--attr|1gnore=no|\"1gnore\" is not an attribute name: a name cannot start with '1'|1gnore"
  "--attr|-x=1|\"-x\" is not an attribute name: a name cannot start with '-'|-x"
  "--attr|a<semicolon>b=1|\"a<semicolon>b\" is not an attribute name: a name cannot hold '<semicolon>'|a<semicolon>b"
  "--attr|a=x${control}y|the text holds U+0001 at byte 2, a character XML does not allow|a"
  "--text|x${control}y|the text holds U+0001 at byte 2, a character XML does not allow|the data"
  "--text|${lead}|the text is not valid UTF-8 at byte 1|the data")
set(index 0)
foreach(entry IN LISTS refused_edits)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 option)
  list(GET fields 1 value)
  list(GET fields 2 reason)
  list(GET fields 3 what)
  foreach(field value reason what)
    string(REPLACE "<semicolon>" ";" ${field} "${${field}}")
  endforeach()
  math(EXPR index "${index} + 1")
  # A byte that is no UTF-8 reaches a Windows program's command line through
  # the code page, not as it was given.
  set(native)
  if(value STREQUAL "${lead}")
    set(native NATIVE_ONLY)
  endif()
  zarvo_e2e(set.refused-xml-${index} ARGS set catalogue.xml catalogue/book ${option} "${value}"
    STATUS 1 UNCHANGED catalogue.xml ${native}
    ERR_TEXT "zarvo-xml: refused to set ${what} of catalogue/book: ${reason} (nothing written)\n")
endforeach()
# --loose lets through what the module takes: an attribute name that XML
# does not allow, but that reads back the same.
zarvo_e2e(set.loose ARGS set catalogue.xml catalogue/book[3] --attr -x=1 --loose
  EDIT_ORIGINAL examples/catalogue.xml EDIT_RESULT catalogue.xml
  EDIT_OLD "status='out of print'>" EDIT_NEW "status='out of print' -x=\"1\">")
zarvo_e2e(set.unwritable ARGS set catalogue.xml catalogue --attr a=1 -o no-dir/out.xml
  STATUS 2 UNCHANGED catalogue.xml
  ERR_TEXT "zarvo-xml: cannot write no-dir/out.xml: no such folder no-dir\n")
zarvo_e2e(set.onto-directory ARGS set catalogue.xml catalogue --attr a=1 -o adir
  STATUS 2 PREPARE dir:adir UNCHANGED catalogue.xml
  ERR_TEXT "zarvo-xml: cannot write adir: a directory, not a file\n")

# MARK: Paths: the usual slips get a hint
zarvo_e2e(path.without-root ARGS get catalogue.xml book[2]/title STATUS 1
  ERR_TEXT "zarvo-xml: catalogue.xml: nothing matches book[2]/title: no book at the top of the document; its root element is catalogue; did you mean catalogue/book[2]/title?\n")
zarvo_e2e(path.without-root-nothing ARGS get catalogue.xml shelf STATUS 1
  ERR_TEXT "zarvo-xml: catalogue.xml: nothing matches shelf: no shelf at the top of the document; its root element is catalogue\n")
zarvo_e2e(path.attribute-get ARGS get catalogue.xml catalogue/book id STATUS 2
  ERR_TEXT "zarvo-xml: get takes an attribute as the last step of the path: zarvo-xml get catalogue.xml catalogue/book/@id\nTry zarvo-xml get --help.\n")
zarvo_e2e(path.attribute-set ARGS set catalogue.xml catalogue/book[2]/@lang --text de STATUS 2
  UNCHANGED catalogue.xml
  ERR_TEXT "zarvo-xml: bad path \"catalogue/book[2]/@lang\": the path names the element; the attribute is a separate argument: zarvo-xml set catalogue.xml catalogue/book[2] --attr lang=VALUE\n")
# The file's name keeps the words the usage line fills in.
zarvo_e2e(path.attribute-file-named-like-a-placeholder ARGS set PATH-NAME.xml r/@id --text x STATUS 2
  ERR_TEXT "zarvo-xml: bad path \"r/@id\": the path names the element; the attribute is a separate argument: zarvo-xml set PATH-NAME.xml r --attr id=VALUE\n")
# A predicate's "@" is no attribute step: the message names the predicate
# that let nothing through.
foreach(command get set)
  set(value)
  if(command STREQUAL "set")
    set(value --text x)
  endif()
  zarvo_e2e(path.predicate-${command} ARGS ${command} catalogue.xml "catalogue/book[@lang='de']" ${value}
    STATUS 1 UNCHANGED catalogue.xml
    ERR_TEXT "zarvo-xml: catalogue.xml: nothing matches catalogue/book[@lang='de']: no book[@lang='de'] under /catalogue: 3 book elements are there, none passes [@lang='de']\n")
endforeach()

# MARK: Files that cannot be loaded: a reason, exit 2, nothing on standard
# output, for every command that loads
set(too_large "zarvo-xml: cannot load big.xml: 2362232012 bytes, over the module's limit of 2147483646 bytes\n")
foreach(command check tree get)
  set(path)
  if(command STREQUAL "get")
    set(path root/item[2])
  endif()
  zarvo_e2e(load.missing-${command} ARGS ${command} nofile.xml ${path} STATUS 2
    OUT_REGEX "^$" ERR_TEXT "zarvo-xml: cannot load nofile.xml: no such file\n")
  zarvo_e2e(load.directory-${command} ARGS ${command} adir ${path} STATUS 2
    PREPARE dir:adir OUT_REGEX "^$"
    ERR_TEXT "zarvo-xml: cannot load adir: a directory, not a file\n")
  # Made at test time, sparse: 2.2 GB that take no disk space.
  zarvo_e2e(load.too-large-${command} ARGS ${command} big.xml ${path} STATUS 2
    PREPARE sparse:big.xml:2362232012 OUT_REGEX "^$" ERR_TEXT "${too_large}")
endforeach()
zarvo_e2e(load.too-large-set ARGS set big.xml root --text x STATUS 2
  PREPARE sparse:big.xml:2362232012 ERR_TEXT "${too_large}")
zarvo_e2e(load.missing-set ARGS set nofile.xml root --text x STATUS 2
  ERR_TEXT "zarvo-xml: cannot load nofile.xml: no such file\n")
# The module itself refuses to read a file within the limit when it finds
# no buffer for it: a 32-bit program never does for 2 GB, a native one
# under a limit of 1 GB of address space.
zarvo_e2e(load.not-read ARGS check big.xml STATUS 2
  PREPARE sparse:big.xml:2147483000 MEMORY_LIMIT 1000000000 OUT_REGEX "^$"
  ERR_TEXT "zarvo-xml: cannot load big.xml: the module could not read its 2147483000 bytes (out of memory or a read error)\n")
zarvo_e2e(load.no-permission ARGS check secret.xml catalogue.xml STATUS 2
  PREPARE noaccess:secret.xml OUT check-catalogue.out
  ERR_TEXT "zarvo-xml: cannot load secret.xml: permission denied\n" NATIVE_ONLY)
zarvo_e2e(load.not-regular ARGS check /dev/null STATUS 2 NATIVE_ONLY
  ERR_TEXT "zarvo-xml: cannot load /dev/null: not a regular file\n")
# A file that was read and parsed is the one that can be "not well formed".
zarvo_e2e(load.empty-file ARGS check empty.xml STATUS 1 PREPARE sparse:empty.xml:0
  OUT_TEXT "empty.xml:1:1: the document is empty: XML needs a root element\nempty.xml: not well-formed XML\nempty.xml: the module reads it: 0 elements, no repairs, and no root element\n"
  ERR_REGEX "^$")

# MARK: Usage and errors of the tool
zarvo_e2e(usage.no-command STATUS 2 ERR usage-no-command.err)
zarvo_e2e(usage.unknown-command ARGS frob STATUS 2
  ERR_REGEX "^zarvo-xml: unknown command \"frob\"\n")
zarvo_e2e(usage.unknown-option ARGS tree --frob catalogue.xml STATUS 2
  ERR_REGEX "^zarvo-xml: unknown option --frob for tree\nTry zarvo-xml tree --help.\n$")
zarvo_e2e(usage.get-arguments ARGS get catalogue.xml STATUS 2
  ERR_REGEX "^zarvo-xml: get takes FILE... PATH")
zarvo_e2e(usage.set-both ARGS set catalogue.xml catalogue --text a --attr b=c STATUS 2
  ERR_REGEX "exactly one of --text and --attr")
zarvo_e2e(usage.check-nothing ARGS check STATUS 2 ERR_REGEX "check needs at least one FILE")
zarvo_e2e(usage.module-missing ARGS --module no-such-module check catalogue.xml STATUS 2
  ERR_REGEX "^zarvo-xml: cannot load the module no-such-module: ")
zarvo_e2e(usage.script-missing ARGS run missing.calls STATUS 2
  ERR_REGEX "^zarvo-xml: cannot read the script missing.calls\n$")
zarvo_e2e(help.main ARGS --help OUT_REGEX "^Usage: zarvo-xml .*\n  run \\[--echo\\]")
zarvo_e2e(version ARGS --version OUT_REGEX "^zarvo-xml ${PROJECT_VERSION}\n$" ERR_REGEX "^$")
zarvo_e2e(help.run ARGS run --help
  OUT_REGEX "Usage: zarvo-xml run .*  0 GetComponentID .*  60 ReplaceElementContent markup")
foreach(command check tree get set)
  zarvo_e2e(help.${command} ARGS help ${command} OUT_REGEX "^Usage: zarvo-xml ${command} ")
endforeach()

# A script stops at its first bad line, after the answers before it.
zarvo_e2e(script.error ARGS run script-error.calls STATUS 2 OUT script-error.out
  ERR script-error.err)
# One bad line each: the message names the line and the fault.
set(bad_lines
  "nextelement \"a\"|did you mean NextElement\\?"
  "NextElement a|argument 1 of NextElement must be a double-quoted text or null"
  "NextElement|NextElement takes 1 argument \\(name\\)"
  "NextElement \"a\" \"b\"|NextElement takes 1 argument"
  "AddElement \"a\" \"b\" Bogus|\"Bogus\" is neither a number nor one of AsCData"
  "AddElementInt \"a\" 1x 0|\"1x\" is not a 32-bit integer"
  "AddElementInt \"a\" 4294967296 0|is not a 32-bit integer"
  "NextNode NodeText|Bogus|\"Bogus\" is neither a number nor one of NodeEnd"
  "SetDocumentText \"<a>|unterminated text"
  "SetDocumentText \"\\q\"|unknown escape"
  "SetDocumentText \"\\x00\"|cannot hold a NUL"
  "GetElementText \"x\"|is given as a length or null"
  "1bad.GetComponentID|is not a component name"
  "\"text\"|a line begins with an operation name")
set(index 0)
foreach(entry IN LISTS bad_lines)
  string(FIND "${entry}" "|" bar REVERSE)
  string(SUBSTRING "${entry}" 0 ${bar} line)
  math(EXPR after "${bar} + 1")
  string(SUBSTRING "${entry}" ${after} -1 pattern)
  math(EXPR index "${index} + 1")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/bad/bad-${index}.calls "# bad line\n${line}\n")
  zarvo_e2e(script.bad-line-${index} ARGS run ${CMAKE_CURRENT_BINARY_DIR}/bad/bad-${index}.calls
    STATUS 2 ERR_REGEX "bad-${index}.calls:2: .*${pattern}")
endforeach()

# The same, with the whole message: slips get the nearest names, and the
# argument messages say what is wanted.
set(exact_lines
  "NextElment \"a\"|unknown operation \"NextElment\"<semicolon> did you mean NextElement?"
  "GetElemntTxt|unknown operation \"GetElemntTxt\"<semicolon> did you mean GetElementText?"
  "RewindAl|unknown operation \"RewindAl\"<semicolon> did you mean RewindAll?"
  "hepl|unknown operation \"hepl\"<semicolon> did you mean help?"
  "Frobnicate|unknown operation \"Frobnicate\" (\"help\" lists them)"
  "help NextElment|help: unknown operation \"NextElment\"<semicolon> did you mean NextElement?"
  "help NextElement GetElementText|help takes one operation name"
  "SetDocumentText '<a/>'|argument 1 of SetDocumentText must be a double-quoted text or null"
  "NextNode \"x\"|argument 1 of NextNode must be a number or a constant name such as NodeText, not a text"
  "AddElement \"a\" \"b\" \"c\"|argument 3 of AddElement must be a number or a constant name such as NoLineBreak, not a text"
  "AddElementInt \"a\" \"1\" 0|argument 2 of AddElementInt must be a number, not a text"
  "echo hello|echo takes one double-quoted text")
set(index 0)
foreach(entry IN LISTS exact_lines)
  string(FIND "${entry}" "|" bar)
  string(SUBSTRING "${entry}" 0 ${bar} line)
  math(EXPR after "${bar} + 1")
  string(SUBSTRING "${entry}" ${after} -1 message)
  string(REPLACE "<semicolon>" ";" message "${message}")
  math(EXPR index "${index} + 1")
  set(script ${CMAKE_CURRENT_BINARY_DIR}/bad/exact-${index}.calls)
  file(WRITE ${script} "# bad line\n${line}\n")
  zarvo_e2e(script.message-${index} ARGS run ${script} STATUS 2
    ERR_TEXT "zarvo-xml: ${script}:2: ${message}\n")
endforeach()

# MARK: The module's own reports, on POSIX standard error
zarvo_e2e(module.no-leak ARGS run --echo lifecycle.calls ERR_REGEX "^$" NATIVE_ONLY)
zarvo_e2e(module.keep ARGS --keep run - STDIN two-components.calls NATIVE_ONLY
  ERR_REGEX "Zarvo\\[Error\\]:Found leak Zarvo components. Count:2\nZarvo\\[Error\\]:ComponentID:0x00000001 CreatorID:0x0000000[12] ")
zarvo_e2e(module.registry-missing ARGS --registry no-such.ini check catalogue.xml
  NATIVE_ONLY OUT check-catalogue.out
  ERR_REGEX "^Zarvo\\[Error\\]:SetDLLRegistry Registry file not exist.\nZarvo\\[Error\\]:Registry file=no-such.ini\n$")
zarvo_e2e(module.registry ARGS --registry catalogue.xml check catalogue.xml
  NATIVE_ONLY OUT check-catalogue.out ERR_REGEX "^$")

