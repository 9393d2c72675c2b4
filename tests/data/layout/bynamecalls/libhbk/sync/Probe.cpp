// One form a line: those set by name are named by the check, those through
// a descriptor or without following a link are not.
void Probe(const char* path, int fd, int dirFd)
{
    chown(path, uid, gid);
    fchown(fd, uid, gid);
    utimensat(AT_FDCWD, path, times, 0);
    utimensat(dirFd, name, times, AT_SYMLINK_NOFOLLOW);
    futimens(fd, times);
    int out = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int made = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    int unnamed = openat(dirFd, ".", O_TMPFILE | O_RDWR, 0600);
    int read = open(path, O_RDONLY);
    acl_set_file(path, ACL_TYPE_ACCESS, acl);
    acl_set_fd(fd, acl);
    setxattr(path, name, value, size, 0);
    fsetxattr(fd, name, value, size, 0);
    // chmod(path, 0644) in a comment
    lchown(path, 0, 0);
    FILE* log = fopen(path, "w");
    FILE* in = fopen(path, "r");
    fchmod(fd, 0644);
}
