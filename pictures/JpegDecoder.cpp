#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstring>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
// Message codes, for the errors raised here.
#include <jerror.h>

#include "pictures/JpegDecoder.h"
#include "pictures/PictureErrors.h"
#include "pictures/Xmp.h"

namespace {

constexpr std::size_t JpegChunk = 4096;

struct JpegErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  bool refuseDamagedData;
};

struct JpegJob;

struct JpegSource {
  jpeg_source_mgr pub;
  JpegInput* input;
  JpegJob* job;
  boolean startOfFile;
  JOCTET buffer[JpegChunk];
};

// Everything the decode touches lives here, so nothing the C frames see has a destructor and
// nothing is lost in registers across a longjmp.
struct JpegJob {
  jpeg_decompress_struct cinfo;
  JpegErrorManager error;
  jpeg_progress_mgr progress;
  JpegSource source;
  bool workChecked;
  const JpegClock* clock;
  unsigned long long budget;
  // Set to stop once the file is priced.
  bool priceOnly;
  bool priced;
  unsigned long long price;
  // Since the clock's epoch; a duration, unlike a time point, may be cleared with memset.
  std::chrono::steady_clock::duration deadline;
  // Where the input ends for libjpeg: the input's size when the decode began, then where the walk
  // stopped, so that nothing is decoded that was not priced.
  std::uint64_t inputEnd;
  // The scans the walk found; libjpeg finding more means the file changed under the decode.
  int walkedScans;
  int visibleWidth;
  int visibleHeight;
  // The visible area decoded enlarged by libjpeg's DCT scaling, eighths/8, for a display at dpi.
  int eighths;
  int dpi;
  // Set for a whole picture scaled down to at least this size instead of cut to the visible area.
  bool scaled;
  int atLeastWidth;
  int atLeastHeight;
  int naturalWidth;
  int naturalHeight;
  int storedWidth;
  int storedHeight;
  // The byte order of the picture's rows, and whether libjpeg gives CMYK to turn into it.
  PixelLayout layout;
  bool cmyk;
  // Set between the two stages: where row y of the picture goes.
  std::uint8_t* target;
  std::size_t targetStride;
  int failure;
  // The XMP packet the header carried, in libjpeg's memory; null if none.
  const JOCTET* xmp;
  unsigned xmpLength;
  JOCTET walkBuffer[JpegChunk];
};

extern "C" void JpegFail(j_common_ptr cinfo) {
  auto* error = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  std::longjmp(error->jump, 1);
}

void CheckDeadline(JpegJob* job) {
  if (job->clock->Now().time_since_epoch() > job->deadline) {
    ERREXIT(reinterpret_cast<j_common_ptr>(&job->cinfo), JERR_BAD_PROGRESSION);
  }
}

// Reads up to a chunk, and at most one byte past the byte limit, which ends the decode; never
// past the input's end.
std::size_t ReadWithinLimit(JpegJob* job, JOCTET* buffer) {
  JpegInput* input = job->source.input;
  const std::uint64_t offset = input->Offset();
  if (offset > JpegByteLimit) {
    ERREXIT(reinterpret_cast<j_common_ptr>(&job->cinfo), JERR_IMAGE_TOO_BIG);
  }
  if (offset >= job->inputEnd) return 0;
  return input->Read(buffer, std::min({std::uint64_t{JpegChunk}, JpegByteLimit + 1 - offset,
                                       job->inputEnd - offset}));
}

extern "C" void JpegMessage(j_common_ptr cinfo, int level) {
  const auto* error = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  if (level >= 0 || !error->refuseDamagedData) return;
  const int code = error->pub.msg_code;
  if (code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE || code == JWRN_JPEG_EOF ||
      code == JWRN_MUST_RESYNC || code == JWRN_BOGUS_PROGRESSION) {
    JpegFail(cinfo);
  }
}
extern "C" void JpegIgnoreOutput(j_common_ptr) {}

extern "C" void JpegInitSource(j_decompress_ptr cinfo) {
  reinterpret_cast<JpegSource*>(cinfo->src)->startOfFile = TRUE;
}

// As libjpeg's own file source does: an empty file is an error, a file that ends early gets a
// warning and an end-of-image marker.
extern "C" boolean JpegFillInput(j_decompress_ptr cinfo) {
  auto* source = reinterpret_cast<JpegSource*>(cinfo->src);
  CheckDeadline(source->job);
  std::size_t count = ReadWithinLimit(source->job, source->buffer);
  if (count == 0) {
    if (source->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    source->buffer[0] = 0xFF;
    source->buffer[1] = JPEG_EOI;
    count = 2;
  }
  source->pub.next_input_byte = source->buffer;
  source->pub.bytes_in_buffer = count;
  source->startOfFile = FALSE;
  return TRUE;
}

// Skipped marker data is passed over without reading it.
extern "C" void JpegSkipInput(j_decompress_ptr cinfo, long count) {
  auto* source = reinterpret_cast<JpegSource*>(cinfo->src);
  if (count <= 0) return;
  const auto wanted = static_cast<unsigned long>(count);
  if (wanted <= source->pub.bytes_in_buffer) {
    source->pub.next_input_byte += wanted;
    source->pub.bytes_in_buffer -= wanted;
    return;
  }
  source->input->SeekTo(source->input->Offset() + (wanted - source->pub.bytes_in_buffer));
  source->pub.bytes_in_buffer = 0;
}

extern "C" void JpegTermSource(j_decompress_ptr) {}

std::size_t RefillLookAhead(void* context, const unsigned char** next) {
  auto* job = static_cast<JpegJob*>(context);
  CheckDeadline(job);
  *next = job->walkBuffer;
  return ReadWithinLimit(job, job->walkBuffer);
}

void SkipLookAhead(void* context, std::uint64_t count) {
  JpegInput* input = static_cast<JpegJob*>(context)->source.input;
  input->SeekTo(input->Offset() + count);
}

JpegOutputArea AreaOf(const JpegJob* job) {
  return {job->scaled, job->storedWidth, job->storedHeight};
}

void CheckPrice(JpegJob* job, unsigned long long price) {
  job->price = price;
  job->priced = true;
  if (price > job->budget || job->priceOnly) {
    ERREXIT(reinterpret_cast<j_common_ptr>(&job->cinfo), JERR_BAD_PROGRESSION);
  }
}

// Before the first scan of a multi-scan file is decoded, the rest of the file is read ahead
// and priced; the input then goes back to where libjpeg stands.
void PriceScans(JpegJob* job) {
  const std::uint64_t resume = job->source.input->Offset();
  const unsigned long long header = resume - job->source.pub.bytes_in_buffer;
  JpegLookAhead ahead{job->source.pub.next_input_byte,
                      job->source.pub.bytes_in_buffer,
                      0,
                      job,
                      RefillLookAhead,
                      SkipLookAhead};
  const JpegWalk walk = JpegScansPrice(job->cinfo, AreaOf(job), ahead, header);
  job->inputEnd = std::min(job->inputEnd, job->source.input->Offset() - ahead.Left);
  job->walkedScans = walk.Scans;
  CheckPrice(job, walk.Price);
  job->source.input->SeekTo(resume);
}

void PriceSingleScan(JpegJob* job) {
  const unsigned long long header = job->source.input->Offset() - job->source.pub.bytes_in_buffer;
  CheckPrice(job,
             JpegSingleScanPrice(job->cinfo, AreaOf(job), job->source.input->KnownSize(), header));
}

// libjpeg calls this before each step of its work: in a multi-scan file the first call comes
// after the coefficient buffer is sized and before any scan is decoded, in a single-scan file
// before the first row.
extern "C" void JpegMonitor(j_common_ptr common) {
  auto* job = reinterpret_cast<JpegJob*>(common);
  if (!job->workChecked) {
    job->workChecked = true;
    if (jpeg_has_multiple_scans(&job->cinfo)) {
      PriceScans(job);
    } else {
      PriceSingleScan(job);
    }
  }
  // The marker reader's own count: more scans than the walk found means the bytes changed since.
  if (job->cinfo.input_scan_number > JpegScanLimit ||
      (job->walkedScans > 0 && job->cinfo.input_scan_number > job->walkedScans)) {
    ERREXIT(common, JERR_BAD_PROGRESSION);
  }
  CheckDeadline(job);
}

std::uint8_t Scale(unsigned value, unsigned k) {
  return static_cast<std::uint8_t>((value * k + 127) / 255);
}

// Four-component files are taken as Adobe writes them, inverted (a stored 255 is no ink), with
// or without the Adobe marker, as libjpeg-turbo's own tools do.
void CmykToRgb(const JSAMPLE* source, std::uint8_t* target, int width, PixelLayout layout) {
  const int step = layout == PixelLayout::Bgra32 ? 4 : 3;
  const int red = layout == PixelLayout::Rgb24 ? 0 : 2;
  for (int x = 0; x < width; ++x, source += 4, target += step) {
    const unsigned k = source[3];
    target[red] = Scale(source[0], k);
    target[1] = Scale(source[1], k);
    target[2 - red] = Scale(source[2], k);
    if (step == 4) target[3] = 255;
  }
}

J_COLOR_SPACE ColorSpaceOf(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::Bgr24:
      return JCS_EXT_BGR;
    case PixelLayout::Bgra32:
      return JCS_EXT_BGRA;
    case PixelLayout::Rgb24:
      break;
  }
  return JCS_RGB;
}

// The fewest eighths of the natural size that still reach the wanted size, or all eight for a
// picture smaller than that. The scaled picture shares the memory limit with libjpeg's buffers.
void ChooseScale(JpegJob* job) {
  jpeg_decompress_struct* cinfo = &job->cinfo;
  cinfo->scale_denom = 8;
  for (unsigned eighths = 1; eighths <= 8; ++eighths) {
    cinfo->scale_num = eighths;
    jpeg_calc_output_dimensions(cinfo);
    if (cinfo->output_width >= static_cast<JDIMENSION>(job->atLeastWidth) &&
        cinfo->output_height >= static_cast<JDIMENSION>(job->atLeastHeight)) {
      break;
    }
  }
  const unsigned long long bytes =
      static_cast<unsigned long long>(cinfo->output_width) * cinfo->output_height * 3;
  if (bytes >= static_cast<unsigned long long>(JpegMemoryLimit)) {
    ERREXIT(cinfo, JERR_NO_BACKING_STORE);
  }
  cinfo->mem->max_memory_to_use = JpegMemoryLimit - static_cast<long>(bytes);
  job->storedWidth = static_cast<int>(cinfo->output_width);
  job->storedHeight = static_cast<int>(cinfo->output_height);
}

// libjpeg is called only from the two stages below. Each returns 0 or the message code of
// libjpeg's error. The first reads the header and settles the sizes, so that the picture can be
// made before the second decodes into it.
int ReadJpegHeader(JpegJob* job) {
  jpeg_decompress_struct* cinfo = &job->cinfo;
  cinfo->err = jpeg_std_error(&job->error.pub);
  job->error.pub.error_exit = JpegFail;
  job->error.pub.emit_message = JpegMessage;
  job->error.pub.output_message = JpegIgnoreOutput;
  if (setjmp(job->error.jump)) {
    job->failure = job->error.pub.msg_code;
    return job->failure;
  }
  jpeg_create_decompress(cinfo);
  cinfo->mem->max_memory_to_use = JpegMemoryLimit;
  job->progress.progress_monitor = JpegMonitor;
  cinfo->progress = &job->progress;
  job->source.pub.init_source = JpegInitSource;
  job->source.pub.fill_input_buffer = JpegFillInput;
  job->source.pub.skip_input_data = JpegSkipInput;
  job->source.pub.resync_to_restart = jpeg_resync_to_restart;
  job->source.pub.term_source = JpegTermSource;
  cinfo->src = &job->source.pub;
  const std::uint64_t size = job->source.input->KnownSize();
  if (size != JpegInput::UnknownSize && size > JpegByteLimit) ERREXIT(cinfo, JERR_IMAGE_TOO_BIG);
  jpeg_save_markers(cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(cinfo, TRUE);
  for (jpeg_saved_marker_ptr marker = cinfo->marker_list; marker != nullptr;
       marker = marker->next) {
    if (marker->data_length >= XmpSignature.size() &&
        std::memcmp(marker->data, XmpSignature.data(), XmpSignature.size()) == 0) {
      job->xmp = marker->data;
      job->xmpLength = marker->data_length;
      break;
    }
  }
  // No camera or editor writes arithmetic coding, and its decoder spends the same on a block
  // whatever the data, several times what Huffman's empty scans cost.
  if (cinfo->arith_code) ERREXIT(cinfo, JERR_ARITH_NOTIMPL);
  // Nor two components with one id: libjpeg then gives a scan's entry the first such component
  // from the entry's place on, so that one id names different components in different scans.
  for (int i = 1; i < cinfo->num_components; ++i) {
    for (int k = 0; k < i; ++k) {
      if (cinfo->comp_info[i].component_id == cinfo->comp_info[k].component_id) {
        ERREXIT1(cinfo, JERR_BAD_COMPONENT_ID, cinfo->comp_info[i].component_id);
      }
    }
  }

  job->naturalWidth = static_cast<int>(cinfo->image_width);
  job->naturalHeight = static_cast<int>(cinfo->image_height);
  job->cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
  cinfo->out_color_space = job->cmyk ? JCS_CMYK : ColorSpaceOf(job->layout);
  if (!job->scaled) {
    int width = job->naturalWidth;
    int height = job->naturalHeight;
    if (job->eighths != 8) {
      cinfo->scale_num = static_cast<unsigned>(job->eighths);
      cinfo->scale_denom = 8;
      jpeg_calc_output_dimensions(cinfo);
      width = static_cast<int>(cinfo->output_width);
      height = static_cast<int>(cinfo->output_height);
    }
    job->storedWidth = std::min(width, job->visibleWidth);
    job->storedHeight = std::min(height, job->visibleHeight);
    return 0;
  }
  ChooseScale(job);
  return 0;
}

int DecodeJpegRows(JpegJob* job) {
  jpeg_decompress_struct* cinfo = &job->cinfo;
  if (setjmp(job->error.jump)) {
    job->failure = job->error.pub.msg_code;
    return job->failure;
  }
  jpeg_start_decompress(cinfo);

  // Upsampled chroma at the crop's right edge would be replicated instead of read from the next
  // column, so the crop keeps a margin of one iMCU and only the visible part is kept.
  const auto align = static_cast<JDIMENSION>(cinfo->min_DCT_scaled_size * cinfo->max_h_samp_factor);
  JDIMENSION cropWidth = static_cast<JDIMENSION>(job->storedWidth) + align;
  if (cropWidth < cinfo->output_width) {
    JDIMENSION xoffset = 0;
    jpeg_crop_scanline(cinfo, &xoffset, &cropWidth);
  }

  // Rows in the picture's byte order and as wide as the picture's go straight into it; others
  // pass through one row of libjpeg's own.
  const bool direct =
      !job->cmyk && cinfo->output_width == static_cast<JDIMENSION>(job->storedWidth);
  JSAMPARRAY spare = nullptr;
  if (!direct) {
    spare = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                        cinfo->output_width * cinfo->output_components, 1);
  }
  while (cinfo->output_scanline < static_cast<JDIMENSION>(job->storedHeight)) {
    std::uint8_t* row = job->target + job->targetStride * cinfo->output_scanline;
    if (direct) {
      JSAMPROW rows[1] = {row};
      jpeg_read_scanlines(cinfo, rows, 1);
    } else if (jpeg_read_scanlines(cinfo, spare, 1) == 1) {
      if (!job->cmyk) {
        std::memcpy(row, spare[0],
                    static_cast<std::size_t>(job->storedWidth) * cinfo->output_components);
      } else {
        CmykToRgb(spare[0], row, job->storedWidth, job->layout);
      }
    }
  }
  return 0;
}

class JpegJobOwner {
 public:
  explicit JpegJobOwner(JpegJob& job) : job_(job) {}
  ~JpegJobOwner() { jpeg_destroy_decompress(&job_.cinfo); }
  JpegJobOwner(const JpegJobOwner&) = delete;
  JpegJobOwner& operator=(const JpegJobOwner&) = delete;

 private:
  JpegJob& job_;
};

class MemoryInput final : public JpegInput {
 public:
  explicit MemoryInput(std::span<const unsigned char> bytes) : bytes_(bytes) {}
  std::size_t Read(unsigned char* buffer, std::size_t size) override {
    if (offset_ >= bytes_.size()) return 0;
    const std::size_t count = std::min<std::size_t>(size, bytes_.size() - offset_);
    std::memcpy(buffer, bytes_.data() + offset_, count);
    offset_ += count;
    return count;
  }
  std::uint64_t Offset() const override { return offset_; }
  void SeekTo(std::uint64_t offset) override { offset_ = offset; }
  std::uint64_t KnownSize() const override { return bytes_.size(); }

 private:
  std::span<const unsigned char> bytes_;
  std::uint64_t offset_ = 0;
};

class SteadyClock final : public JpegClock {
 public:
  std::chrono::steady_clock::time_point Now() const noexcept override {
    return std::chrono::steady_clock::now();
  }
};

Picture Decode(JpegJob& job) {
  JpegJobOwner owner(job);
  if (ReadJpegHeader(&job) != 0) throw JpegError(job.failure);

  const PictureSize stored{job.storedWidth, job.storedHeight};
  Picture picture(job.scaled ? stored : PictureSize{job.naturalWidth, job.naturalHeight}, stored,
                  job.dpi, job.layout);
  if (job.xmp != nullptr) {
    picture.SetText(XmpDescription({reinterpret_cast<const char*>(job.xmp), job.xmpLength}));
  }
  if (picture.Empty()) return picture;
  job.target = picture.Row(0);
  job.targetStride = picture.Stride();
  if (DecodeJpegRows(&job) != 0) throw JpegError(job.failure);
  return picture;
}

void Prepare(JpegJob& job, JpegInput& input, const JpegLimits& limits) {
  // Never destroyed: a load whose caller stopped waiting may still be running at exit.
  static const SteadyClock* const steady = new SteadyClock;
  std::memset(&job, 0, sizeof job);
  job.source.input = &input;
  job.source.job = &job;
  job.clock = limits.Clock != nullptr ? limits.Clock : steady;
  job.budget = limits.Budget;
  job.error.refuseDamagedData = limits.RefuseDamagedData;
  job.deadline = (job.clock->Now() + JpegTimeLimit).time_since_epoch();
  job.inputEnd = input.KnownSize();
  job.eighths = 8;
  job.dpi = PictureDpi;
}

void SetVisible(JpegJob& job, PictureSize visible) {
  job.visibleWidth = std::max(visible.Width, 0);
  job.visibleHeight = std::max(visible.Height, 0);
}

void SetScaled(JpegJob& job, PictureSize atLeast) {
  job.scaled = true;
  job.atLeastWidth = std::max(atLeast.Width, 0);
  job.atLeastHeight = std::max(atLeast.Height, 0);
}

unsigned long long Price(JpegJob& job) {
  job.priceOnly = true;
  try {
    Decode(job);
  } catch (const JpegError&) {
    if (!job.priced) throw;
  }
  return job.price;
}

}  // namespace

Picture DecodeJpeg(JpegInput& input, PictureSize visible, const JpegLimits& limits) {
  JpegJob job;
  Prepare(job, input, limits);
  SetVisible(job, visible);
  return Decode(job);
}

Picture DecodeJpeg(std::span<const unsigned char> bytes, PictureSize visible,
                   const JpegLimits& limits) {
  MemoryInput input(bytes);
  return DecodeJpeg(input, visible, limits);
}

bool DecodesAtDpi(int dpi) {
  return dpi >= PictureDpi && dpi <= 2 * PictureDpi && dpi * 8 % PictureDpi == 0;
}

Picture DecodeJpegAt(JpegInput& input, PictureSize visible, int dpi, const JpegLimits& limits,
                     PixelLayout layout) {
  JpegJob job;
  Prepare(job, input, limits);
  job.layout = layout;
  if (!DecodesAtDpi(dpi)) {
    SetVisible(job, visible);
    return Decode(job);
  }
  SetVisible(job, {DisplayPixels(visible.Width, dpi), DisplayPixels(visible.Height, dpi)});
  job.eighths = dpi * 8 / PictureDpi;
  job.dpi = dpi;
  return Decode(job);
}

Picture DecodeJpegAt(std::span<const unsigned char> bytes, PictureSize visible, int dpi,
                     const JpegLimits& limits, PixelLayout layout) {
  MemoryInput input(bytes);
  return DecodeJpegAt(input, visible, dpi, limits, layout);
}

Picture DecodeJpegScaled(JpegInput& input, PictureSize atLeast, const JpegLimits& limits) {
  JpegJob job;
  Prepare(job, input, limits);
  SetScaled(job, atLeast);
  return Decode(job);
}

unsigned long long PriceJpeg(std::span<const unsigned char> bytes, PictureSize visible) {
  MemoryInput input(bytes);
  JpegJob job;
  Prepare(job, input, {});
  SetVisible(job, visible);
  return Price(job);
}

unsigned long long PriceJpegScaled(std::span<const unsigned char> bytes, PictureSize atLeast) {
  MemoryInput input(bytes);
  JpegJob job;
  Prepare(job, input, {});
  SetScaled(job, atLeast);
  return Price(job);
}

Picture DecodeJpegScaled(std::span<const unsigned char> bytes, PictureSize atLeast,
                         const JpegLimits& limits) {
  MemoryInput input(bytes);
  return DecodeJpegScaled(input, atLeast, limits);
}
