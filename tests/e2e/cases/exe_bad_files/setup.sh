# A hard link reaches the same file under another name; a folder is no NEXUS file.
ln looped.nex linked.nex
mkdir folder.nex
