package io.quillon.harrow;

import java.io.IOException;
import java.nio.file.Path;

/**
 * The plugin's disk through the test program's own file calls (registered
 * by the test as natives), so that a disk the test puts there sees every
 * call of the plugin as one of its own: failed, shortened or cut off by a
 * power cut. Errors come back as IOExceptions with the system's text.
 */
final class NativeDisk implements Disk {
  // How a file is opened (the natives turn it into the system's flags).
  static final int CREATE_NEW = 0;
  static final int APPEND = 1;
  static final int READ = 2;
  static final int FOLDER = 3;

  static native int open(String path, int how) throws IOException;
  static native int write(int fd, byte[] bytes, int offset, int length) throws IOException;
  static native int read(int fd, byte[] into, int offset, int length) throws IOException;
  static native long size(int fd) throws IOException;
  static native void flush(int fd) throws IOException;
  static native void close(int fd) throws IOException;
  static native void rename(String from, String to) throws IOException;
  static native void unlink(String path) throws IOException;
  static native void mkdir(String path) throws IOException;
  /** 0 missing, 1 file, 2 folder, 3 link, 4 other. */
  static native int kind(String path, boolean followLinks);

  @Override
  public Kind kind(Path path, boolean followLinks) {
    return Kind.values()[kind(path.toString(), followLinks)];
  }

  @Override
  public Open createNew(Path file) throws IOException {
    return new Descriptor(open(file.toString(), CREATE_NEW));
  }

  @Override
  public Open openAppend(Path file) throws IOException {
    return new Descriptor(open(file.toString(), APPEND));
  }

  @Override
  public Open openRead(Path file) throws IOException {
    return new Descriptor(open(file.toString(), READ));
  }

  @Override
  public Open openFolder(Path folder) throws IOException {
    return new Descriptor(open(folder.toString(), FOLDER));
  }

  @Override
  public void rename(Path from, Path to) throws IOException {
    rename(from.toString(), to.toString());
  }

  @Override
  public void delete(Path path) throws IOException {
    unlink(path.toString());
  }

  @Override
  public void makeFolder(Path folder) throws IOException {
    mkdir(folder.toString());
  }

  private static final class Descriptor implements Open {
    private int fd;

    Descriptor(int fd) {
      this.fd = fd;
    }

    @Override
    public int write(byte[] bytes, int offset, int length) throws IOException {
      return NativeDisk.write(fd, bytes, offset, length);
    }

    @Override
    public int read(byte[] into, int offset, int length) throws IOException {
      return NativeDisk.read(fd, into, offset, length);
    }

    @Override
    public long size() throws IOException {
      return NativeDisk.size(fd);
    }

    @Override
    public void flush() throws IOException {
      NativeDisk.flush(fd);
    }

    @Override
    public void close() throws IOException {
      if (fd < 0) return;
      int closing = fd;
      fd = -1;
      NativeDisk.close(closing);
    }
  }
}
