#include "app/forms/form_frame.h"

#include <string>

#include "app/draw/draw_helpers.h"
#include "host/app_file.h"
#include "app/forms/logo.h"
#include "app/sound/tunes.h"

namespace nixor {

namespace {

constexpr int16_t kTextColor = 0;
constexpr int16_t kEightByEightFont = 3;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kCtrlN = 14;

// The off-screen buffer of one frame. Freed by the frame in its order of steps; the
// destructor frees it only when a window close unwinds the form half-way.
struct FrameBuffer {
  explicit FrameBuffer(Graphics& g) : g(g) {}
  ~FrameBuffer() {
    if (desc.live) g.free_buffer(desc);
  }
  FrameBuffer(const FrameBuffer&) = delete;
  FrameBuffer& operator=(const FrameBuffer&) = delete;
  Graphics& g;
  BufferDescriptor desc;
};

// The logo, the introduction line, an empty line and the universal banner.
std::string heading_block(std::string_view banner_title) {
  std::string text;
  for (std::string_view line : kLogoLines) {
    text.append(line);
    text.append(kLineEnd);
  }
  text.append(kIntroductionLine);
  text.append(kLineEnd);
  text.append(kLineEnd);
  text.append(banner_line(banner_title));
  text.append(kLineEnd);
  return text;
}

// Whether an answer ends its line in NIXOR.APP or the next piece follows on the same line.
enum class Ends { line, piece };

// One form body at work: the open application file and the row counter.
class Body {
 public:
  Body(Program& p, AppFile& file) : p_(p), g_(p.kit.gfx), file_(file) {}

  // The body's steps; an Error when NIXOR.APP refused a write (or the nested universal
  // form stopped for that reason: `already_signalled` then says it has beeped), and the
  // form must end at once.
  Result<void> run(const FormLayout& form, bool& already_signalled) {
    if (form.universal == UniversalSection::asked_first && p_.s.universal_section_flag == 0) {
      if (run_form(p_, kUniversalForm) == FormOutcome::file_failed) {
        already_signalled = true;  // the universal form has beeped; the disk is no better now
        return Error(p_.s.app_file_error);
      }
    }
    switch (form.opening) {
      case Opening::heading_block:
        NIXOR_TRY(file_.write(heading_block(form.title)));
        break;
      case Opening::banner:
        NIXOR_TRY(file_.write_line(banner_line(form.title)));
        break;
      case Opening::none:
        break;
    }
    switch (form.body) {
      case BodyKind::courier_boards:
        return courier();
      case BodyKind::questions:
        for (const Question& q : form.questions) NIXOR_TRY(ask(q));
        break;
    }
    if (form.universal == UniversalSection::is_this_form) p_.s.universal_section_flag = 1;
    return {};
  }

 private:
  // The question step: the prompt on the next row, the answer on the row after it, then
  // the label and the answer to the file as one piece.
  Result<void> ask(const Question& q, Ends ends = Ends::line) {
    row_ += kLineStep;
    draw_text_at(g_, q.prompt, kTextColumn, row_);
    p_.announcer.prompt(q.prompt);
    row_ += kLineStep;
    edit_line(p_, p_.s.answer_buffer, q.max_length, row_);
    std::string& line = p_.s.output_line;
    line.assign(q.label);
    line.append(p_.s.answer_buffer);
    const Result<void> written = ends == Ends::line ? file_.write_line(line) : file_.write(line);
    // "stored" only once it is: a refused write is said as the error instead.
    if (written) p_.announcer.stored(p_.s.answer_buffer);
    return written;
  }

  Result<void> courier() {
    NIXOR_TRY(ask(kCourierFirst));
    // The heading has no answer row; its line feed is drawn as the font's glyph 10.
    row_ += kLineStep;
    draw_text_at(g_, kCourierHeadingPrompt, kTextColumn, row_);
    p_.announcer.heading(kCourierHeadingPrompt);
    std::string heading(kCourierHeadingLine);
    heading.append(kLineEnd);
    heading.append(kCourierColumnLine);
    heading.append(kLineEnd);
    NIXOR_TRY(file_.write(heading));
    // Each board is one line in the file, written in its three pieces as they come.
    for (const Board& b : kCourierBoards) {
      NIXOR_TRY(ask(b.name, Ends::piece));
      NIXOR_TRY(ask(b.phone, Ends::piece));
      NIXOR_TRY(ask(b.nup));
    }
    for (const Question& q : kCourierLast) NIXOR_TRY(ask(q));
    return {};
  }

  Program& p_;
  Graphics& g_;
  AppFile& file_;
  int16_t row_ = kFirstRowCounter;
};

}  // namespace

void edit_line(Program& p, char* buffer, int16_t max_length, int16_t y) {
  Graphics& g = p.kit.gfx;
  int16_t count = 0;
  g.move_to(kTextColumn, y);
  for (;;) {
    const uint8_t byte = p.kit.read_key();
    if (byte > 31) {
      // Characters beyond the limit are dropped without a sound.
      if (count < max_length) {
        buffer[count++] = static_cast<char>(byte);
        const char text[2] = {static_cast<char>(byte), '\0'};
        p.store(g.draw_text(text));
        p.announcer.typed(byte);
      }
    } else if (byte == kBackspace) {
      if (count > 0) {
        --count;
        const int16_t x = static_cast<int16_t>(kTextColumn + 8 * count);
        erase_char(g, buffer[count], x, y);
        g.move_to(x, y);
        p.announcer.erased(static_cast<uint8_t>(buffer[count]));
      }
    } else if (byte == kEnter || byte == kCtrlN) {
      buffer[count] = '\0';
      p.kit.console.write("\r\n");
      return;
    }
    // Every other control byte, the leading 0 of an extended key among them, is ignored;
    // the scan code that follows comes round as a byte of its own.
  }
}

FormOutcome run_form(Program& p, const FormLayout& form) {
  Graphics& g = p.kit.gfx;
  SharedState& s = p.s;

  DrawState saved;
  p.store(g.save_draw_state(saved));
  FrameBuffer buffer(g);
  p.store(g.create_buffer(s.memory_kind, buffer.desc, s.display_type, s.screen_width,
                          s.screen_height));
  FormOutcome outcome = FormOutcome::no_buffer;
  bool already_signalled = false;
  AppFile file;
  if (s.result_word == 0) {
    // NIXOR.APP is opened before anything is shown: a form that could not keep a single
    // answer does not start at all, nor one in a run that found no folder to keep it in.
    const Result<void> opened =
        s.no_folder_reason.empty() ? file.open_for_append() : Error(s.no_folder_reason);
    if (!opened) {
      s.app_file_error = opened.error().text();
      p.announcer.file_error(s.app_file_error);
      g.free_buffer(buffer.desc);
      outcome = FormOutcome::file_failed;
    } else {
      p.hide_pointer();
      g.screen_to_buffer(0, 0, s.screen_width - 1, s.screen_height - 1, 0, buffer.desc, 0, 0);
      // Through text mode and back, as the video BIOS set-mode service blanks the display.
      g.set_video_mode(0);
      g.set_video_mode(1);
      g.buffer_to_screen(buffer.desc, 0, 0, 0, 0, s.screen_width, s.screen_height, 0);
      draw_bevel_panel(g, s.result_word, 0, 0, kPanelRight, kPanelBottom, kBevelStyle,
                       ButtonLook::raised);
      g.set_color(kTextColor);
      g.select_font(kEightByEightFont, 1);
      g.set_text_justify(1, 1);

      Body body(p, file);
      const Result<void> written = body.run(form, already_signalled);
      if (!written) {
        s.app_file_error = written.error().text();
        // The nested universal form has said it already.
        if (!already_signalled) p.announcer.file_error(s.app_file_error);
      }

      if (form.copy_back == CopyBack::panel_only) {
        g.buffer_to_screen(buffer.desc, 0, 0, 0, 0, kPanelRight, kPanelBottom, 0);
      } else {
        g.buffer_to_screen(buffer.desc, 0, 0, 0, 0, s.screen_width, s.screen_height, 0);
      }
      g.free_buffer(buffer.desc);
      p.show_pointer();
      outcome = written ? FormOutcome::completed : FormOutcome::file_failed;
    }
  }
  // The rest of an answer typed ahead into a form that had to stop would otherwise reach
  // the menu as hot keys and open the next form on the same disk.
  if (outcome == FormOutcome::file_failed) p.kit.discard_keys();
  if (outcome != FormOutcome::completed && !already_signalled) play_tune(p, 1);
  p.store(g.restore_draw_state(saved));
  file.close();
  return outcome;
}

}  // namespace nixor
