package io.quillon.harrow;

import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.channels.FileChannel;
import java.nio.charset.StandardCharsets;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.OpenOption;
import java.nio.file.StandardOpenOption;
import java.nio.file.attribute.FileAttribute;
import java.nio.file.attribute.PosixFilePermission;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.Arrays;
import java.util.HashSet;
import java.util.Set;
import java.util.regex.Pattern;

/**
 * The plugin's files below its folder in the game's data folder: JSON-lines
 * journals, whole files written atomically, and reads with a size limit.
 * Nothing is written through a symbolic link, and names that come from the
 * game are checked so none leaves its folder.
 */
final class DataFiles {
  /** A journal is moved to "name.1" before it grows past this. */
  static final long MAX_JOURNAL_BYTES = 8L << 20;

  private static final FileAttribute<Set<PosixFilePermission>> PRIVATE =
      PosixFilePermissions.asFileAttribute(PosixFilePermissions.fromString("rw-------"));

  private static final Pattern SAFE_NAME = Pattern.compile("[A-Za-z0-9][A-Za-z0-9._-]{0,127}");

  private DataFiles() {}

  /** {@code name} inside {@code folder}; IllegalArgumentException for a name that could leave it. */
  static Path child(Path folder, String name) {
    if (name == null || !SAFE_NAME.matcher(name).matches())
      throw new IllegalArgumentException("file name " + quoted(name) + " is not a plain file name"
          + " (letters, digits, '.', '_' and '-', up to 128, not starting with '.')");
    Path path = folder.resolve(name).normalize();
    if (!folder.equals(path.getParent())) throw new IllegalArgumentException("file name " + quoted(name) + " leaves its folder");
    return path;
  }

  /** Appends one line to a journal (one writer at a time); a new journal is the user's alone. */
  static synchronized void appendLine(Path file, String line) throws IOException {
    Files.createDirectories(file.getParent());
    refuseLink(file);
    if (Files.exists(file, LinkOption.NOFOLLOW_LINKS) && Files.size(file) + line.length() + 1 > MAX_JOURNAL_BYTES)
      Files.move(file, file.resolveSibling(file.getFileName() + ".1"), StandardCopyOption.REPLACE_EXISTING);
    Set<OpenOption> options = new HashSet<>(Arrays.asList(StandardOpenOption.CREATE, StandardOpenOption.WRITE,
        StandardOpenOption.APPEND, LinkOption.NOFOLLOW_LINKS));
    try (FileChannel out = FileChannel.open(file, options, PRIVATE)) {
      ByteBuffer bytes = ByteBuffer.wrap((line + "\n").getBytes(StandardCharsets.UTF_8));
      while (bytes.hasRemaining()) out.write(bytes);
    }
  }

  /**
   * Replaces {@code file} whole: a temporary file in the same folder, flushed,
   * renamed over it, then the folder flushed. A crash leaves the old file or
   * the new one, never a torn one.
   */
  static void writeAtomic(Path file, String text) throws IOException {
    Path folder = file.getParent();
    Files.createDirectories(folder);
    refuseLink(file);
    Path temporary = Files.createTempFile(folder, "." + file.getFileName(), ".tmp");
    try {
      try (FileChannel out = FileChannel.open(temporary, StandardOpenOption.WRITE, StandardOpenOption.TRUNCATE_EXISTING)) {
        ByteBuffer bytes = ByteBuffer.wrap(text.getBytes(StandardCharsets.UTF_8));
        while (bytes.hasRemaining()) out.write(bytes);
        out.force(true);
      }
      try {
        Files.move(temporary, file, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
      } catch (AtomicMoveNotSupportedException e) {
        Files.move(temporary, file, StandardCopyOption.REPLACE_EXISTING);
      }
    } finally {
      Files.deleteIfExists(temporary);
    }
    try (FileChannel dir = FileChannel.open(folder, StandardOpenOption.READ)) {
      dir.force(true);
    } catch (IOException notEverywhere) {
      // Some file systems can't flush a folder; the rename itself is still atomic.
    }
  }

  /** The file's text; null when it does not exist; IOException when it is too large or not a plain file. */
  static String read(Path file, long limit) throws IOException {
    if (!Files.exists(file, LinkOption.NOFOLLOW_LINKS)) return null;
    refuseLink(file);
    if (!Files.isRegularFile(file, LinkOption.NOFOLLOW_LINKS)) throw new IOException(file + " is not a plain file");
    if (Files.size(file) > limit) throw new IOException(file + " is larger than " + limit + " bytes");
    return new String(Files.readAllBytes(file), StandardCharsets.UTF_8);
  }

  private static void refuseLink(Path file) throws IOException {
    if (Files.isSymbolicLink(file)) throw new IOException(file + " is a symbolic link");
  }

  private static String quoted(String name) {
    if (name == null) return "null";
    StringBuilder out = new StringBuilder();
    Json.quote(out, name);
    return out.toString();
  }
}
