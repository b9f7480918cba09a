#pragma once

#include <QString>

class QLocalSocket;

namespace common {

// What the kit keeps under a fixed name while it runs (the workbench's lock,
// the local servers, the scratch folder) lives in a folder of the pilot's
// own, where no other local user can take a name first. One file for each
// platform defines these.

// That folder, without a trailing separator: the session's runtime folder
// ($XDG_RUNTIME_DIR) where it is a real folder of this user's that nobody
// else may enter, else "velmara" in the user's cache folder, made owner-only
// at first use and never a link. Every program of the kit finds the same
// folder for the same user. "" when none can be had.
QString OwnFolder();

// Makes the folder `path` (its parent must exist) owner-only where it is
// missing. True when it then is a real folder of this user's, not a link;
// one that others may enter is closed to them again.
bool MakeOwnFolder(const QString& path);

// The full name of the kit's local server `name`: a socket in the own folder
// (a name that is already a path is kept, as a test gives one); "" when there
// is no own folder.
QString OwnServerName(const QString& name);

// Whether the program at the other end of the connected `socket` runs as
// this user; a peer of another user is neither served nor believed.
bool PeerIsSameUser(const QLocalSocket& socket);

// Makes sure the user's home trash exists before Qt moves a file there: when
// it is missing, Qt's own attempt to make it can end in "files" and "info"
// folders beside the current one. False where none can be had.
bool HaveHomeTrash();

}  // namespace common
