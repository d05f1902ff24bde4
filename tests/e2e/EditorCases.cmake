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
