package io.quillon.harrow;

import java.io.IOException;
import java.nio.file.Path;

/**
 * The system's file calls beneath DataFiles, one call each, so that every
 * file the plugin writes can be put through a disk that fails calls,
 * shortens writes and cuts the power. The real one is RealDisk. Failures are
 * IOExceptions: NoSuchFileException for a missing path,
 * FileAlreadyExistsException for a path that is already there.
 */
interface Disk {
  enum Kind { MISSING, FILE, FOLDER, LINK, OTHER }

  /** An open file or folder. Closing releases it whatever the close reports. */
  interface Open extends AutoCloseable {
    /** Writes some of the bytes, at the end for a file opened to append; how many (may be fewer). */
    int write(byte[] bytes, int offset, int length) throws IOException;
    /** Reads some bytes; how many, -1 at the end. */
    int read(byte[] into, int offset, int length) throws IOException;
    long size() throws IOException;
    /** Puts the file's bytes, or the folder's entries, on the device. */
    void flush() throws IOException;
    @Override
    void close() throws IOException;
  }

  /** What is at {@code path}; with {@code followLinks} false a link is LINK. */
  Kind kind(Path path, boolean followLinks) throws IOException;

  /** A new file, the user's alone, that must not exist yet (not even as a link), open to write. */
  Open createNew(Path file) throws IOException;

  /** The file open to append, made the user's alone when it is new; never through a link. */
  Open openAppend(Path file) throws IOException;

  /** The file open to read; never through a link. */
  Open openRead(Path file) throws IOException;

  /** The folder open so that its entries can be flushed. */
  Open openFolder(Path folder) throws IOException;

  /** Renames {@code from} over {@code to} in one step. */
  void rename(Path from, Path to) throws IOException;

  void delete(Path path) throws IOException;

  void makeFolder(Path folder) throws IOException;
}
