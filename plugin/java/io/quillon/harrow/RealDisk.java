package io.quillon.harrow;

import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.channels.FileChannel;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.FileSystems;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.OpenOption;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.nio.file.attribute.FileAttribute;
import java.nio.file.attribute.PosixFilePermission;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.Arrays;
import java.util.HashSet;
import java.util.Set;

/** The disk of the machine, through java.nio. */
final class RealDisk implements Disk {
  private static final FileAttribute<Set<PosixFilePermission>> PRIVATE =
      PosixFilePermissions.asFileAttribute(PosixFilePermissions.fromString("rw-------"));

  /** Only POSIX file systems open folders to flush them; elsewhere a rename is as durable as it gets. */
  private static final boolean FOLDERS_FLUSH =
      FileSystems.getDefault().supportedFileAttributeViews().contains("posix");

  @Override
  public Kind kind(Path path, boolean followLinks) {
    LinkOption[] options = followLinks ? new LinkOption[0] : new LinkOption[] {LinkOption.NOFOLLOW_LINKS};
    if (!followLinks && Files.isSymbolicLink(path)) return Kind.LINK;
    if (!Files.exists(path, options)) return Kind.MISSING;
    if (Files.isRegularFile(path, options)) return Kind.FILE;
    if (Files.isDirectory(path, options)) return Kind.FOLDER;
    return Kind.OTHER;
  }

  @Override
  public Open createNew(Path file) throws IOException {
    return new Channel(FileChannel.open(file, options(StandardOpenOption.CREATE_NEW, StandardOpenOption.WRITE), PRIVATE));
  }

  @Override
  public Open openAppend(Path file) throws IOException {
    return new Channel(FileChannel.open(file,
        options(StandardOpenOption.CREATE, StandardOpenOption.WRITE, StandardOpenOption.APPEND), PRIVATE));
  }

  @Override
  public Open openRead(Path file) throws IOException {
    return new Channel(FileChannel.open(file, options(StandardOpenOption.READ)));
  }

  @Override
  public Open openFolder(Path folder) throws IOException {
    if (!FOLDERS_FLUSH) return new Channel(null);
    return new Channel(FileChannel.open(folder, StandardOpenOption.READ));
  }

  @Override
  public void rename(Path from, Path to) throws IOException {
    try {
      Files.move(from, to, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
    } catch (AtomicMoveNotSupportedException e) {
      Files.move(from, to, StandardCopyOption.REPLACE_EXISTING);
    }
  }

  @Override
  public void delete(Path path) throws IOException {
    Files.delete(path);
  }

  @Override
  public void makeFolder(Path folder) throws IOException {
    Files.createDirectory(folder);
  }

  private static Set<OpenOption> options(OpenOption... options) {
    Set<OpenOption> set = new HashSet<>(Arrays.asList(options));
    set.add(LinkOption.NOFOLLOW_LINKS);
    return set;
  }

  /** A channel; none for a folder this file system can't flush. */
  private static final class Channel implements Open {
    private final FileChannel channel;

    Channel(FileChannel channel) {
      this.channel = channel;
    }

    @Override
    public int write(byte[] bytes, int offset, int length) throws IOException {
      return channel.write(ByteBuffer.wrap(bytes, offset, length));
    }

    @Override
    public int read(byte[] into, int offset, int length) throws IOException {
      return channel.read(ByteBuffer.wrap(into, offset, length));
    }

    @Override
    public long size() throws IOException {
      return channel.size();
    }

    @Override
    public void flush() throws IOException {
      if (channel != null) channel.force(true);
    }

    @Override
    public void close() throws IOException {
      if (channel != null) channel.close();
    }
  }
}
