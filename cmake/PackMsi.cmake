# cmake -DSTAGE=... -DVERSION=... -DICON=... -DTEMPLATE=... -DMSI=... [-DSIGN=...] -P PackMsi.cmake
# Builds the installer of the packed folder STAGE (the one the zip holds) with wixl: every file
# under it goes to Program Files\iqtest, one component each.
include(${CMAKE_CURRENT_LIST_DIR}/WindowsProduct.cmake)
find_program(WIXL wixl REQUIRED)
find_program(MSIBUILD msibuild REQUIRED)

# The installer's own version: three fields, as Windows Installer compares them.
string(REPLACE "." ";" parts "${VERSION}")
list(APPEND parts 0 0 0)
list(SUBLIST parts 0 3 parts)
list(JOIN parts "." MSI_VERSION)

function(xml_escape text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(FILES "")
set(COMPONENT_REFS "")
# Ids from the path, so that a file keeps its component from one version to the next.
function(add_folder relative indent)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${STAGE}/${relative} ${STAGE}/${relative}/*)
  list(SORT entries)
  foreach(entry ${entries})
    if(relative)
      set(path ${relative}/${entry})
    else()
      set(path ${entry})
    endif()
    string(MD5 hash "${path}")
    string(SUBSTRING ${hash} 0 20 hash)
    xml_escape("${entry}" name)
    if(IS_DIRECTORY ${STAGE}/${path})
      string(APPEND FILES "${indent}<Directory Id=\"d${hash}\" Name=\"${name}\">\n")
      add_folder(${path} "${indent}  ")
      string(APPEND FILES "${indent}</Directory>\n")
    else()
      xml_escape("${path}" source)
      string(APPEND FILES "${indent}<Component Id=\"c${hash}\" Guid=\"*\" Win64=\"yes\">\n"
                          "${indent}  <File Id=\"f${hash}\" Name=\"${name}\" Source=\"iqtest/${source}\" KeyPath=\"yes\"/>\n"
                          "${indent}</Component>\n")
      string(APPEND COMPONENT_REFS "      <ComponentRef Id=\"c${hash}\"/>\n")
    endif()
  endforeach()
  set(FILES "${FILES}" PARENT_SCOPE)
  set(COMPONENT_REFS "${COMPONENT_REFS}" PARENT_SCOPE)
endfunction()
get_filename_component(STAGE ${STAGE} ABSOLUTE)
get_filename_component(MSI ${MSI} ABSOLUTE)
add_folder("" "          ")
if(NOT EXISTS ${STAGE}/iqtest.exe)
  message(FATAL_ERROR "${STAGE} holds no iqtest.exe to install")
endif()

set(PRODUCT_NAME ${IQTEST_PRODUCT_NAME})
set(PUBLISHER ${IQTEST_PUBLISHER})
set(UPGRADE_CODE ${IQTEST_UPGRADE_CODE})
set(DOWNGRADE_MESSAGE "Уже установлена более новая версия программы «${PRODUCT_NAME}».")
set(SHORTCUT_DESCRIPTION "IQ-тест: 40 вопросов за 30 минут")
get_filename_component(work ${MSI} DIRECTORY)
set(wxs ${work}/iqtest.wxs)
file(COPY ${ICON} DESTINATION ${STAGE}/..)
get_filename_component(ICON ${ICON} NAME)
configure_file(${TEMPLATE} ${wxs} @ONLY)

file(REMOVE ${MSI})
execute_process(COMMAND ${WIXL} -a x64 -o ${MSI} ${wxs} WORKING_DIRECTORY ${STAGE}/..
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "wixl could not build ${MSI}")
endif()

# wixl writes its tables in no code page, which holds no Cyrillic: the database is given the
# Cyrillic one and the texts that need it are written again. What its WiX does not know is set
# here too: QUESTIONSDIR passes from the installer's window to its service, and a rebuilt
# installer of the same version replaces the installed one rather than standing beside it, and the
# installed version is removed before the new one is installed, so that no file of it is kept.
file(WRITE ${work}/_ForceCodepage.idt "\r\n\r\n1251\t_ForceCodepage\r\n")
execute_process(COMMAND ${MSIBUILD} ${MSI} -i ${work}/_ForceCodepage.idt RESULT_VARIABLE failed)
function(msi_sql query)
  if(NOT failed)
    execute_process(COMMAND ${MSIBUILD} ${MSI} -q "${query}" RESULT_VARIABLE failed)
    set(failed ${failed} PARENT_SCOPE)
  endif()
endfunction()
msi_sql("UPDATE `Property` SET `Value`='${PRODUCT_NAME}' WHERE `Property`='ProductName'")
msi_sql("UPDATE `Shortcut` SET `Name`='${PRODUCT_NAME}', `Description`='${SHORTCUT_DESCRIPTION}' WHERE `Shortcut`='StartMenuShortcut'")
msi_sql("UPDATE `LaunchCondition` SET `Description`='${DOWNGRADE_MESSAGE}' WHERE `Condition`='NOT WIX_DOWNGRADE_DETECTED'")
msi_sql("UPDATE `Property` SET `Value`='QUESTIONSDIR;WIX_DOWNGRADE_DETECTED;WIX_UPGRADE_DETECTED' WHERE `Property`='SecureCustomProperties'")
msi_sql("DELETE FROM `Upgrade` WHERE `ActionProperty`='WIX_UPGRADE_DETECTED'")
msi_sql("INSERT INTO `Upgrade` (`UpgradeCode`, `VersionMax`, `Attributes`, `ActionProperty`) VALUES ('{${UPGRADE_CODE}}', '${MSI_VERSION}', 513, 'WIX_UPGRADE_DETECTED')")
msi_sql("UPDATE `InstallExecuteSequence` SET `Sequence`=1401 WHERE `Action`='RemoveExistingProducts'")

# The wizard a double-click shows, in Russian: welcome, the questions folder (QUESTIONSDIR, with a
# folder browser), progress, and the end; a silent install (/qn) shows none of it. Its tables are
# written in wizard/ beside the template, in UTF-8 as msibuild reads them.
get_filename_component(wizard ${TEMPLATE} DIRECTORY)
foreach(table Dialog Control ControlEvent EventMapping TextStyle)
  if(NOT failed)
    execute_process(COMMAND ${MSIBUILD} ${MSI} -i ${wizard}/wizard/${table}.idt
                    RESULT_VARIABLE failed)
  endif()
endforeach()
# The uninstall entry's estimated size, in KB, as Windows Installer takes it from ARPSIZE.
file(GLOB_RECURSE staged ${STAGE}/*)
set(bytes 0)
foreach(file ${staged})
  file(SIZE ${file} size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()
math(EXPR kilobytes "(${bytes} + 1023) / 1024")
foreach(property "DefaultUIFont|Normal" "ARPSIZE|${kilobytes}" "_QuestionsDirProperty|QUESTIONSDIR"
                 "_BrowseProperty|QUESTIONSDIR")
  string(REPLACE "|" "', '" values "${property}")
  msi_sql("INSERT INTO `Property` (`Property`, `Value`) VALUES ('${values}')")
endforeach()
# The remembered questions folder is what the wizard shows first, as the service uses it.
foreach(row "RememberedQuestionsDir|NOT QUESTIONSDIR AND SAVEDQUESTIONSDIR|51"
            "WelcomeDlg|NOT Installed|1230" "ProgressDlg| |1280" "ExitDlg| |-1"
            "UserExitDlg| |-2" "FatalErrorDlg| |-3")
  string(REGEX MATCH "^([^|]*)\\|([^|]*)\\|(.*)$" row "${row}")
  string(STRIP "${CMAKE_MATCH_2}" condition)
  msi_sql("INSERT INTO `InstallUISequence` (`Action`, `Condition`, `Sequence`) VALUES ('${CMAKE_MATCH_1}', '${condition}', ${CMAKE_MATCH_3})")
endforeach()
if(failed)
  file(REMOVE ${MSI})
  message(FATAL_ERROR "msibuild could not complete ${MSI}")
endif()
