# The time of the changelog's latest entry, in seconds since 1970, as Debian's tools date a package
# (SOURCE_DATE_EPOCH): every file of every package bears it, so the packages of one commit are the same
# bytes wherever and whenever they are made. Sets SATWARDEN_RELEASE_EPOCH.
#   include(release_date.cmake)   after changelog.in names the entry: "-- <maintainer>  <RFC 2822 date>"
file(READ ${CMAKE_CURRENT_LIST_DIR}/changelog.in changelog)
set(weekday "[A-Z][a-z][a-z], ")
set(date "([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([-+])([0-9][0-9])([0-9][0-9])")
if(NOT changelog MATCHES "\n -- [^\n]+  ${weekday}${date}\n")
    message(FATAL_ERROR "packaging/changelog.in: its latest entry ends in no line \" -- <maintainer>  <date>\", "
                        "the date as \"Wed, 23 Dec 2026 12:00:00 +0000\"")
endif()
set(day ${CMAKE_MATCH_1})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${CMAKE_MATCH_2}" month)
set(year ${CMAKE_MATCH_3})
# Days since 1970-01-01 of a date in the proleptic Gregorian calendar, in years that begin on 1 March,
# so that a leap day is the last day of its year.
set(march_year ${year})
if(month LESS 2)
    math(EXPR march_year "${year} - 1")
endif()
math(EXPR year_of_era "${march_year} % 400")
math(EXPR day_of_year "(153 * ((${month} + 10) % 12) + 2) / 5 + ${day} - 1")
math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
math(EXPR days "${march_year} / 400 * 146097 + ${day_of_era} - 719468")
math(EXPR east "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)") # the zone's offset from UTC
math(EXPR SATWARDEN_RELEASE_EPOCH "${days} * 86400 + ${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6} - ${east}")
