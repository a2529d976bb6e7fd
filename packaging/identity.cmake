# The program's identity on the desktop, included wherever it is needed.
#
# One reverse-DNS id names the desktop entry, the AppStream component, the
# icon in the theme and the running window (QGuiApplication's desktop file
# name, which becomes the Wayland app id), so that menus, task bars and
# compositors match the window to its entry and its icon.
set(VANTRIGO_APP_ID org.vantrigo.Vantrigo)

# The X11 window class: Qt takes it from the executable's name, and the
# desktop entry names it for task bars that match windows by their class.
set(VANTRIGO_EXECUTABLE vantrigo)

# The Debian package of the Chinese font the window's captions need: the
# Debian package depends on it, and the program names it on standard error
# when no installed font has the captions' characters.
set(VANTRIGO_FONT_PACKAGE fonts-arphic-uming)

# The author the program names in its about notice, and the holder of its
# copyright.
set(VANTRIGO_AUTHOR Tolvasen)
# The author in AppStream's terms: a reverse-DNS id, the one the application
# id is made under.
set(VANTRIGO_DEVELOPER_ID org.vantrigo)
set(VANTRIGO_COPYRIGHT_YEARS 2013-2026)
# The line Windows shows as a file's copyright (the program's and the
# installer's version resources).
set(VANTRIGO_LEGAL_COPYRIGHT "Copyright (C) ${VANTRIGO_COPYRIGHT_YEARS} ${VANTRIGO_AUTHOR}")

# The project's version as Windows writes it in version resources and
# manifests: four numbers.
set(VANTRIGO_FILE_VERSION
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")

# Until the project has a home of its own, the package says nothing it cannot
# stand behind:
# - no homepage, no screenshot address in the metainfo, no Homepage field
#   (AppStream 1.0's validator warns of the missing homepage, and the
#   packaging checks let that one warning pass until there is one);
# - no licence: the copyright file says that none is granted;
# - the maintainer is named, and the Debian formats that require an address
#   (the control file's Maintainer, the changelog's trailer) get one under the
#   reserved domain .invalid, which can never reach anybody.
# Once there is a site, a licence and a mailbox, this is where they go.
set(VANTRIGO_MAINTAINER_NAME "Vantrigo developers")
set(VANTRIGO_MAINTAINER_ADDRESS "maintainers@vantrigo.invalid")
