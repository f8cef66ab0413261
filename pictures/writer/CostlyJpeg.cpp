#include "pictures/writer/CostlyJpeg.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "pictures/writer/JpegWriter.h"

namespace costly {
namespace {

constexpr unsigned char Sos = 0xDA;
constexpr unsigned char Eoi = 0xD9;
constexpr unsigned long long LongestEndOfBandRun = 32767;

std::size_t SegmentEnd(const Bytes& jpeg, std::size_t marker) {
  return marker + 2 + (static_cast<std::size_t>(jpeg[marker + 2]) << 8 | jpeg[marker + 3]);
}

// The writer's flat 16 x 16 picture declared side x side, up to its second scan header.
Bytes CutAfterFirstScan(int side, bool arithmetic) {
  const Bytes grey(16 * 16 * 3, 128);
  Bytes jpeg = EncodeJpeg(grey.data(), 16, 16, 16 * 3,
                          {.Scans = JpegScans::Progressive, .Arithmetic = arithmetic});
  std::size_t at = 2;
  int scans = 0;
  while (at + 3 < jpeg.size()) {
    const unsigned char marker = jpeg[at + 1];
    if (marker == 0xC2 || marker == 0xCA) {
      // SOFn: marker(2), length(2), precision(1), height(2), width(2), big-endian.
      jpeg[at + 5] = jpeg[at + 7] = static_cast<unsigned char>(side >> 8);
      jpeg[at + 6] = jpeg[at + 8] = static_cast<unsigned char>(side);
    }
    if (marker == Sos && ++scans == 2) {
      jpeg.resize(at);
      return jpeg;
    }
    at = SegmentEnd(jpeg, at);
    if (marker == Sos) {
      while (jpeg[at] != 0xFF || jpeg[at + 1] == 0 ||
             (jpeg[at + 1] >= 0xD0 && jpeg[at + 1] <= 0xD7))
        ++at;
    }
  }
  throw std::logic_error("the writer's progressive file has no second scan");
}

// Bits written most significant first, with 0xFF stuffed and 1 bits padding the last byte.
class BitWriter {
 public:
  void Put(unsigned value, int count) {
    for (int i = count - 1; i >= 0; --i) {
      byte_ = static_cast<unsigned char>(byte_ << 1 | ((value >> i) & 1));
      if (++filled_ == 8) Flush();
    }
  }
  Bytes Finish() {
    while (filled_ != 0) Put(1, 1);
    return std::move(bytes_);
  }

 private:
  void Flush() {
    bytes_.push_back(byte_);
    if (byte_ == 0xFF) bytes_.push_back(0);
    byte_ = 0;
    filled_ = 0;
  }
  Bytes bytes_;
  unsigned char byte_ = 0;
  int filled_ = 0;
};

void Append(Bytes& file, const Bytes& more) {
  file.insert(file.end(), more.begin(), more.end());
}

unsigned long long LumaBlocks(int side) {
  return static_cast<unsigned long long>(side / 8) * static_cast<unsigned long long>(side / 8);
}

// Luma only; tables holds the DC table's id in its high half, the AC table's in its low.
Bytes Scan(unsigned char tables, unsigned char ss, unsigned char se, int ah, int al) {
  return {0xFF, Sos, 0, 8, 1, 1, tables, ss, se, static_cast<unsigned char>(ah << 4 | al)};
}

// The luma scan header of each kind, AC scans over all 63 coefficients.
Bytes ScanOf(ScanKind kind) {
  switch (kind) {
    case ScanKind::DcFirst:
      return Scan(0x20, 0, 0, 0, 1);
    case ScanKind::DcRefinement:
      return Scan(0x00, 0, 0, 1, 0);
    case ScanKind::AcFirst:
      return Scan(0x02, 1, 63, 0, 1);
    case ScanKind::AcRefinement:
      return Scan(0x03, 1, 63, 1, 0);
  }
  throw std::invalid_argument("no such kind of scan");
}

Bytes ZeroBitsFor(unsigned long long count) {
  BitWriter bits;
  for (unsigned long long i = 0; i < count; ++i) bits.Put(0, 1);
  return bits.Finish();
}

// Each coefficient: the 1-bit code for "no zeros, one bit of value", then 1 for +1.
Bytes AllCoefficients(unsigned long long blocks) {
  BitWriter bits;
  for (unsigned long long block = 0; block < blocks; ++block) {
    for (int k = 0; k < 63; ++k) bits.Put(0b01, 2);
  }
  return bits.Finish();
}

// Every block inside end-of-band runs, and `corrections` correction bits for each.
Bytes EndOfBandRuns(int side, int corrections) {
  BitWriter bits;
  const unsigned long long blocks = LumaBlocks(side);
  for (unsigned long long block = 0; block < blocks; ++block) {
    // The run's 1-bit code 0, then 14 bits of its length beyond 16384.
    if (block % LongestEndOfBandRun == 0) bits.Put(0x3FFF, 15);
    for (int k = 0; k < corrections; ++k) bits.Put(0, 1);
  }
  return bits.Finish();
}

Bytes Finished(Bytes file) {
  file.push_back(0xFF);
  file.push_back(Eoi);
  return file;
}

}  // namespace

Bytes ProgressiveHead(int side) {
  Bytes file = CutAfterFirstScan(side, false);
  // DHT: for each table its class and id, sixteen counts of codes by length, the symbols.
  auto oneCode = [&](unsigned char table, unsigned char symbol) {
    file.push_back(table);
    file.push_back(1);
    file.resize(file.size() + 15, 0);
    file.push_back(symbol);
  };
  Append(file, {0xFF, 0xC4, 0, 2 + 3 * 18});
  oneCode(0x02, 11);
  oneCode(0x12, 0x01);
  oneCode(0x13, 0xE0);
  return file;
}

Bytes RepeatedScans(int side, ScanKind kind, bool withData, int scans) {
  Bytes file = ProgressiveHead(side);
  const unsigned long long blocks = LumaBlocks(side);
  Bytes header;
  Bytes data;
  switch (kind) {
    case ScanKind::DcFirst:
      header = Scan(0x20, 0, 0, 0, 1);
      if (withData) {
        // Alternately the largest positive and negative difference, so that the sum stays small.
        BitWriter bits;
        for (unsigned long long block = 0; block < blocks; ++block) {
          bits.Put(0, 1);
          bits.Put(block % 2 == 0 ? 0x7FF : 0, 11);
        }
        data = bits.Finish();
      }
      break;
    case ScanKind::DcRefinement:
      header = Scan(0x00, 0, 0, 1, 0);
      if (withData) data = ZeroBitsFor(blocks);
      break;
    case ScanKind::AcFirst:
      header = Scan(0x02, 1, 63, 0, 1);
      if (withData) data = AllCoefficients(blocks);
      break;
    case ScanKind::AcRefinement:
      header = Scan(0x03, 1, 63, 1, 0);
      if (withData) {
        Append(file, Scan(0x02, 1, 63, 0, 1));
        Append(file, AllCoefficients(blocks));
        data = EndOfBandRuns(side, 63);
      }
      break;
  }
  for (int i = 0; i < scans; ++i) {
    Append(file, header);
    Append(file, data);
  }
  return Finished(std::move(file));
}

Bytes EndOfBandRunScans(int side, ScanKind kind, int scans) {
  if (kind != ScanKind::AcFirst && kind != ScanKind::AcRefinement) {
    throw std::invalid_argument("end-of-band runs are AC data");
  }
  Bytes file = ProgressiveHead(side);
  const Bytes data = EndOfBandRuns(side, 0);
  const int ah = kind == ScanKind::AcRefinement ? 1 : 0;
  for (int i = 0; i < scans; ++i) {
    Append(file, Scan(0x03, 1, 63, ah, 1 - ah));
    Append(file, data);
  }
  return Finished(std::move(file));
}

Bytes RestartEveryBlock(int side, ScanKind kind, int scans) {
  Bytes file = ProgressiveHead(side);
  const unsigned long long blocks = LumaBlocks(side);
  const Bytes header = ScanOf(kind);
  if (kind == ScanKind::AcRefinement) {
    Append(file, ScanOf(ScanKind::AcFirst));
    Append(file, AllCoefficients(blocks));
  }
  // DRI: one MCU, a single block in these scans, between restarts.
  Append(file, {0xFF, 0xDD, 0, 4, 0, 1});
  Bytes markers;
  for (unsigned long long block = 1; block < blocks; ++block) {
    markers.push_back(0xFF);
    markers.push_back(static_cast<unsigned char>(0xD0 + (block - 1) % 8));
  }
  for (int i = 0; i < scans; ++i) {
    Append(file, header);
    Append(file, markers);
  }
  return Finished(std::move(file));
}

Bytes EmptyScansWithRestarts(int side, ScanKind kind, int scans) {
  Bytes file = ProgressiveHead(side);
  Append(file, {0xFF, 0xDD, 0, 4, 0, 1});
  for (int i = 0; i < scans; ++i) Append(file, ScanOf(kind));
  return Finished(std::move(file));
}

Bytes HiddenScans(int side, int hidden) {
  if (hidden < 0 || 10 * hidden + 2 > 0xFFFF) throw std::invalid_argument("too many to hide");
  Bytes file = ProgressiveHead(side);
  Append(file, {0xFF, 0xDD, 0, 4, 0, 1});
  Append(file, ScanOf(ScanKind::AcFirst));
  const int length = 10 * hidden + 2;
  Append(file,
         {0xFF, 0x02, static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)});
  for (int i = 0; i < hidden; ++i) Append(file, ScanOf(ScanKind::AcRefinement));
  return Finished(std::move(file));
}

Bytes SharedComponentIds(int side) {
  const Bytes grey(16 * 16 * 3, 128);
  Bytes jpeg = EncodeJpeg(grey.data(), 16, 16, 16 * 3, {.FullChroma = true, .RestartInterval = 1});
  std::size_t at = 2;
  while (jpeg[at + 1] != 0xC0) at = SegmentEnd(jpeg, at);
  // SOF0: after its precision and size, the count, then id, sampling and table of each.
  jpeg[at + 5] = jpeg[at + 7] = static_cast<unsigned char>(side >> 8);
  jpeg[at + 6] = jpeg[at + 8] = static_cast<unsigned char>(side);
  jpeg[at + 10] = 1;
  jpeg[at + 13] = 2;
  jpeg[at + 16] = 1;
  jpeg[at + 17] = 0x33;
  while (jpeg[at + 1] != Sos) at = SegmentEnd(jpeg, at);
  const Bytes header{0xFF, Sos, 0, 10, 2, 2, 0x00, 1, 0x00, 0, 63, 0};
  const std::size_t end = SegmentEnd(jpeg, at);
  jpeg.erase(jpeg.begin() + static_cast<std::ptrdiff_t>(at),
             jpeg.begin() + static_cast<std::ptrdiff_t>(end));
  jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(at), header.begin(), header.end());
  return jpeg;
}

Bytes RestartMarkers(int side, std::size_t count) {
  Bytes file = ProgressiveHead(side);
  file.reserve(file.size() + 2 * count + 2);
  for (std::size_t i = 0; i < count; ++i) {
    file.push_back(0xFF);
    file.push_back(static_cast<unsigned char>(0xD0 + i % 8));
  }
  return Finished(std::move(file));
}

Bytes FillBytes(int side, std::size_t count) {
  Bytes file = ProgressiveHead(side);
  file.resize(file.size() + count, 0xFF);
  return Finished(std::move(file));
}

Bytes HeaderMarkers(std::size_t count) {
  const Bytes grey(16 * 16 * 3, 128);
  const Bytes picture = EncodeJpeg(grey.data(), 16, 16, 16 * 3);
  Bytes file(2 + 4 * count);
  file[0] = 0xFF;
  file[1] = 0xD8;
  for (std::size_t at = 2; at < file.size(); at += 4) {
    file[at] = 0xFF;
    file[at + 1] = 0xFE;
    file[at + 3] = 2;
  }
  file.insert(file.end(), picture.begin() + 2, picture.end());
  return file;
}

Bytes ArithmeticEmptyRefinements(int side, int scans) {
  Bytes file = CutAfterFirstScan(side, true);
  for (int i = 0; i < scans; ++i) Append(file, Scan(0x00, 1, 63, 1, 0));
  return Finished(std::move(file));
}

}  // namespace costly
