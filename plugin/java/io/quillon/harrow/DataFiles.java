package io.quillon.harrow;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.security.SecureRandom;
import java.util.HashSet;
import java.util.Set;
import java.util.regex.Pattern;

/**
 * The plugin's files below its folder in the game's data folder: JSON-lines
 * journals, whole files written atomically, and reads with a size limit.
 * Nothing is written through a symbolic link, and names that come from the
 * game are checked so none leaves its folder. Every call to the system goes
 * through one Disk, which tests replace to fail calls and cut the power.
 */
final class DataFiles {
  /** A journal is moved to "name.1" before it grows past this. */
  static final long MAX_JOURNAL_BYTES = 8L << 20;

  private static final Pattern SAFE_NAME = Pattern.compile("[A-Za-z0-9][A-Za-z0-9._-]{0,127}");
  private static final Disk REAL = new RealDisk();
  private static volatile Disk disk = REAL;
  private static SecureRandom names;
  /** Journals whose last append failed part of the way through a line. */
  private static final Set<Path> tornTails = new HashSet<>();

  private DataFiles() {}

  /** Puts {@code replacement} in use for every file call (null: the real disk). Tests only. */
  static void useDisk(Disk replacement) {
    disk = replacement == null ? REAL : replacement;
  }

  /** {@code name} inside {@code folder}; IllegalArgumentException for a name that could leave it. */
  static Path child(Path folder, String name) {
    if (name == null || !SAFE_NAME.matcher(name).matches())
      throw new IllegalArgumentException("file name " + quoted(name) + " is not a plain file name"
          + " (letters, digits, '.', '_' and '-', up to 128, not starting with '.')");
    Path path = folder.resolve(name).normalize();
    if (!folder.equals(path.getParent())) throw new IllegalArgumentException("file name " + quoted(name) + " leaves its folder");
    return path;
  }

  /**
   * Appends one line to a journal (one writer at a time); a new journal is the
   * user's alone. A line that fails is lost whole: the next one starts on a
   * line of its own, so a failure never joins two lines into one.
   */
  static synchronized void appendLine(Path file, String line) throws IOException {
    Disk d = disk;
    createFolders(d, file.getParent());
    refuseLink(d, file);
    boolean torn = tornTails.contains(file);
    byte[] bytes = ((torn ? "\n" : "") + line + "\n").getBytes(StandardCharsets.UTF_8);
    Disk.Open out = d.openAppend(file);
    try {
      if (out.size() + bytes.length > MAX_JOURNAL_BYTES) {
        close(out);
        d.rename(file, file.resolveSibling(file.getFileName() + ".1"));
        // The journal starts afresh: whatever tail the old one had stays there.
        torn = false;
        bytes = (line + "\n").getBytes(StandardCharsets.UTF_8);
        out = d.openAppend(file);
      }
    } catch (IOException e) {
      closeQuietly(out, e);
      throw e;
    }
    int written = 0;
    try {
      while (written < bytes.length) written += progress(out.write(bytes, written, bytes.length - written));
    } catch (IOException e) {
      // Some of the line reached the disk: the next line must not be joined to it.
      if (written > 0 || torn) tornTails.add(file);
      closeQuietly(out, e);
      throw e;
    }
    tornTails.remove(file);
    close(out);
  }

  /**
   * Replaces {@code file} whole: a temporary file in the same folder, flushed,
   * renamed over it, then the folder flushed. A crash leaves the old file or
   * the new one, never a torn one, and a write that returns has survived a
   * power cut. On a failure the temporary file goes and the old file stays.
   */
  static void writeAtomic(Path file, String text) throws IOException {
    Disk d = disk;
    Path folder = file.getParent();
    createFolders(d, folder);
    refuseLink(d, file);
    Path temporary = folder.resolve("." + file.getFileName() + Long.toUnsignedString(nextName()) + ".tmp");
    Disk.Open out = d.createNew(temporary);
    byte[] bytes = text.getBytes(StandardCharsets.UTF_8);
    try {
      int written = 0;
      while (written < bytes.length) written += progress(out.write(bytes, written, bytes.length - written));
      // Only flushed bytes may take the file's name: renamed unflushed, a
      // power cut could leave the name on an empty or torn file.
      out.flush();
    } catch (IOException e) {
      closeQuietly(out, e);
      deleteQuietly(d, temporary, e);
      throw e;
    }
    try {
      close(out);
      d.rename(temporary, file);
    } catch (IOException e) {
      deleteQuietly(d, temporary, e);
      throw e;
    }
    // Until the folder is flushed a power cut may still undo the rename.
    flushFolder(d, folder);
  }

  /** The file's text; null when it does not exist; IOException when it is too large or not a plain file. */
  static String read(Path file, long limit) throws IOException {
    Disk d = disk;
    Disk.Kind kind = d.kind(file, false);
    if (kind == Disk.Kind.MISSING) return null;
    if (kind == Disk.Kind.LINK) throw new IOException(file + " is a symbolic link");
    if (kind != Disk.Kind.FILE) throw new IOException(file + " is not a plain file");
    try {
      return readOnce(d, file, limit);
    } catch (TooLarge e) {
      throw e;
    } catch (NoSuchFileException gone) {
      return null;
    } catch (IOException deviceFailed) {
      // A device that failed once may read the next time; a file it can't
      // read is still no missing file.
      try {
        return readOnce(d, file, limit);
      } catch (NoSuchFileException gone) {
        return null;
      }
    }
  }

  private static String readOnce(Disk d, Path file, long limit) throws IOException {
    Disk.Open in = d.openRead(file);
    try {
      long size = in.size();
      if (size > limit) throw new TooLarge(file, limit);
      ByteArrayOutputStream bytes = new ByteArrayOutputStream((int) Math.max(0, Math.min(size, limit)));
      byte[] chunk = new byte[64 * 1024];
      // The file may have grown since its size was taken: never more than the limit.
      for (int n; (n = in.read(chunk, 0, chunk.length)) >= 0;) {
        bytes.write(chunk, 0, n);
        if (bytes.size() > limit) throw new TooLarge(file, limit);
      }
      return new String(bytes.toByteArray(), StandardCharsets.UTF_8);
    } finally {
      try {
        in.close();
      } catch (IOException readAlready) {
        // what was read stands
      }
    }
  }

  /** The folder and its missing parents, each flushed into its parent so it survives a power cut. */
  private static void createFolders(Disk d, Path folder) throws IOException {
    if (folder == null || d.kind(folder, true) == Disk.Kind.FOLDER) return;
    createFolders(d, folder.getParent());
    try {
      d.makeFolder(folder);
    } catch (FileAlreadyExistsException e) {
      if (d.kind(folder, true) != Disk.Kind.FOLDER) throw e;
    }
    if (folder.getParent() != null) flushFolder(d, folder.getParent());
  }

  private static void flushFolder(Disk d, Path folder) throws IOException {
    Disk.Open dir = d.openFolder(folder);
    try {
      dir.flush();
    } finally {
      try {
        dir.close();
      } catch (IOException flushedAlready) {
        // Nothing was written through it: once flushed, the entries are on the device.
      }
    }
  }

  private static int progress(int written) throws IOException {
    if (written <= 0) throw new IOException("the disk took none of the bytes");
    return written;
  }

  private static void close(Disk.Open open) throws IOException {
    open.close();
  }

  private static void closeQuietly(Disk.Open open, IOException cause) {
    try {
      open.close();
    } catch (IOException e) {
      cause.addSuppressed(e);
    }
  }

  private static void deleteQuietly(Disk d, Path path, IOException cause) {
    try {
      d.delete(path);
    } catch (IOException e) {
      cause.addSuppressed(e);
    }
  }

  private static synchronized long nextName() {
    if (names == null) names = new SecureRandom();
    return names.nextLong();
  }

  private static void refuseLink(Disk d, Path file) throws IOException {
    if (d.kind(file, false) == Disk.Kind.LINK) throw new IOException(file + " is a symbolic link");
  }

  private static String quoted(String name) {
    if (name == null) return "null";
    StringBuilder out = new StringBuilder();
    Json.quote(out, name);
    return out.toString();
  }

  private static final class TooLarge extends IOException {
    private static final long serialVersionUID = 1L;

    TooLarge(Path file, long limit) {
      super(file + " is larger than " + limit + " bytes");
    }
  }
}
