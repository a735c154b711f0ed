// GNUstep's per-user folders for one macOS-bridge process, inside that run's
// own temporary folder, and the environment that makes GNUstep use them.
//
//   const env = gnustepEnv(tmp);  // { GNUSTEP_CONFIG_FILE: tmp/GNUstep.conf }
//
// GNUstep takes the home folder from the user database, not from HOME, and
// keeps its defaults (and their lock) in one folder below it: processes
// side by side would share that folder, and one that meets another's lock
// says so on stderr, a system-log line of its own. The run's GNUstep.conf
// names folders below dir instead, so each run's GNUstep state goes with
// its folder.
'use strict';
const fs = require('fs');
const path = require('path');

// The per-user folders GNUstep knows, below the user folder.
const USER_DIRS = {
  GNUSTEP_USER_DIR_APPS: 'Applications',
  GNUSTEP_USER_DIR_ADMIN_APPS: 'Applications/Admin',
  GNUSTEP_USER_DIR_WEB_APPS: 'WebApplications',
  GNUSTEP_USER_DIR_TOOLS: 'Tools',
  GNUSTEP_USER_DIR_ADMIN_TOOLS: 'Tools/Admin',
  GNUSTEP_USER_DIR_LIBRARY: 'Library',
  GNUSTEP_USER_DIR_LIBRARIES: 'Library/Libraries',
  GNUSTEP_USER_DIR_HEADERS: 'Library/Headers',
  GNUSTEP_USER_DIR_DOC: 'Library/Documentation',
  GNUSTEP_USER_DIR_DOC_MAN: 'Library/Documentation/man',
  GNUSTEP_USER_DIR_DOC_INFO: 'Library/Documentation/info',
};

// dir: the run's temporary folder (absolute), removed with everything in it
// when the run ends. Writes dir/GNUstep.conf and makes dir/GNUstep/Defaults;
// returns the environment to add to the child's.
function gnustepEnv(dir) {
  // Quoted as the file's shell-like syntax wants; GNUstep reads '%' in user
  // folders as the user's name or id. A path it would misread must not
  // quietly send GNUstep back to the home folder.
  if (!path.isAbsolute(dir) || /['%\n]/.test(dir)) {
    throw new Error(`gnustepEnv: ${JSON.stringify(dir)} is not an absolute path GNUstep.conf can hold`);
  }
  const user = path.join(dir, 'GNUstep');
  const settings = {
    // Empty: no per-user GNUstep.conf from the home folder, which could name
    // other folders again.
    GNUSTEP_USER_CONFIG_FILE: '',
    // For GNUstep's make tools; Base itself reads each folder below.
    GNUSTEP_USER_DIR: user,
    GNUSTEP_USER_DEFAULTS_DIR: path.join(user, 'Defaults'),
    ...Object.fromEntries(Object.entries(USER_DIRS).map(([key, sub]) => [key, path.join(user, sub)])),
  };
  // GNUstep makes no defaults folder of its own: with one, it keeps its
  // defaults and their lock as it does for a user who has one.
  fs.mkdirSync(settings.GNUSTEP_USER_DEFAULTS_DIR, { recursive: true });
  const file = path.join(dir, 'GNUstep.conf');
  // GNUstep ignores a configuration file that others may write.
  fs.writeFileSync(file, Object.entries(settings).map(([key, value]) => `${key}='${value}'\n`).join(''),
    { mode: 0o644 });
  return { GNUSTEP_CONFIG_FILE: file };
}

module.exports = { gnustepEnv };
