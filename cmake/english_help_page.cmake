# The help page for an English interface, help_en.html: the same page as
# help.html with its English section first and English as the page's
# language. The Help command opens it by its name, so the English part shows
# first however the desktop hands the file to the browser (a #en fragment is
# dropped by some of them).
#
#   skorvane_english_help_page(<help.html as built> <help_en.html to write>)

function(skorvane_english_help_page page english_page)
  file(READ ${page} text)
  set(ja_open "<section id=\"ja\">")
  set(en_open "<section id=\"en\" lang=\"en\">")
  string(FIND "${text}" "${ja_open}" ja)
  string(FIND "${text}" "${en_open}" en)
  string(FIND "${text}" "</main>" end)
  if(ja LESS 0 OR en LESS ja OR end LESS en)
    message(FATAL_ERROR "${page}: no Japanese section followed by the English one inside <main>")
  endif()
  math(EXPR ja_length "${en} - ${ja}")
  math(EXPR en_length "${end} - ${en}")
  string(SUBSTRING "${text}" 0 ${ja} head)
  string(SUBSTRING "${text}" ${ja} ${ja_length} japanese)
  string(SUBSTRING "${text}" ${en} ${en_length} english)
  string(SUBSTRING "${text}" ${end} -1 tail)
  # The Japanese section keeps its language once the page's is English.
  string(REPLACE "${ja_open}" "<section id=\"ja\" lang=\"ja\">" japanese "${japanese}")
  set(text "${head}${english}${japanese}${tail}")

  foreach(pair
      "<html lang=\"ja\">|<html lang=\"en\">"
      "<title>Skorvane! ヘルプ</title>|<title>Skorvane! Help</title>"
      "<a href=\"#ja\">日本語</a>\n  <a href=\"#en\">English</a>|<a href=\"#en\">English</a>\n  <a href=\"#ja\">日本語</a>")
    string(FIND "${pair}" "|" bar)
    string(SUBSTRING "${pair}" 0 ${bar} from)
    math(EXPR after "${bar} + 1")
    string(SUBSTRING "${pair}" ${after} -1 to)
    string(FIND "${text}" "${from}" at)
    if(at LESS 0)
      message(FATAL_ERROR "${page}: no ${from}")
    endif()
    string(REPLACE "${from}" "${to}" text "${text}")
  endforeach()
  file(WRITE ${english_page} "${text}")
endfunction()
