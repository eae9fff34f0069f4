# Table content. The CSV sheets under content/sheets/<Asset>/ are the source of the
# table assets content/<Asset>.json; `kestrel data build` (or the target
# content_tables) rebuilds them. The build itself never writes into the source tree:
# the test "TableContent.ShippedAssetsMatchTheirSheets" fails while a committed asset
# is out of date with its sheets, so a stale commit shows in CI instead of being
# papered over by whichever build tree ran last.
add_custom_target(content_tables
  COMMAND kestrel data --content ${PROJECT_SOURCE_DIR}/content build
  COMMAND kestrel data --content ${PROJECT_SOURCE_DIR}/content check
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "Building the table assets from content/sheets and checking them"
  VERBATIM)
