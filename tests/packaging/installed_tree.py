"""An installed copy of the program: `cmake --install` of the build into a
throw-away prefix, as a package or a user would install it."""

import os
import shutil
import subprocess
import tempfile

BUILD = os.environ.get("VELOTAMIX_BUILD_DIR", "")
APP_ID = os.environ.get("VELOTAMIX_APP_ID", "")
CMAKE = os.environ.get("VELOTAMIX_CMAKE", "cmake")


class InstalledTree:
    """Installs the build under PREFIX inside a new temporary folder."""

    def __init__(self, prefix="usr"):
        self.root = tempfile.mkdtemp(prefix="velotamix-installed-")
        self.prefix = os.path.join(self.root, prefix)
        result = subprocess.run([CMAKE, "--install", BUILD, "--prefix", self.prefix],
                                capture_output=True, text=True, timeout=120)
        if result.returncode != 0:
            self.remove()
            raise AssertionError("cmake --install failed:\n" + result.stdout + result.stderr)

    def path(self, *parts):
        return os.path.join(self.prefix, *parts)

    def files(self):
        """Every file and link under the prefix, relative to it."""
        found = []
        for folder, _, names in os.walk(self.prefix):
            found += [os.path.relpath(os.path.join(folder, name), self.prefix) for name in names]
        return sorted(found)

    def make_read_only(self):
        for folder, folders, names in os.walk(self.prefix):
            for name in names + folders:
                path = os.path.join(folder, name)
                os.chmod(path, os.stat(path).st_mode & ~0o222)
        os.chmod(self.prefix, 0o555)

    def remove(self):
        for folder, folders, _ in os.walk(self.root):
            for name in folders:
                os.chmod(os.path.join(folder, name), 0o755)
        shutil.rmtree(self.root, ignore_errors=True)
