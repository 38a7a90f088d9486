# Writes the page's service worker (web/sw.js) into the page folder with the page's files and
# their version, the first 16 hex digits of a SHA-256 over each file's name and SHA-256: any
# change of any file makes another worker, which the browser installs at the next visit.
# cmake -DPAGE_DIR=... -DSOURCE=.../sw.js -DFILES="index.html;..." -P page_version.cmake
set(sums "")
foreach(f IN LISTS FILES)
  file(SHA256 "${PAGE_DIR}/${f}" sum)
  string(APPEND sums "${f} ${sum}\n")
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING "${version}" 0 16 NIXOR_PAGE_VERSION)
list(TRANSFORM FILES REPLACE "^(.+)$" "'\\1'")
list(JOIN FILES ", " quoted)
set(NIXOR_PAGE_FILES "[${quoted}]")
# configure_file leaves an unchanged sw.js untouched.
configure_file("${SOURCE}" "${PAGE_DIR}/sw.js" @ONLY)
