// Checks DialogBase with its own focus list (Accept, Cancel) through a minimal subclass.
import java.awt.*;
import java.util.ArrayList;
import java.util.List;

public class BaseDriver {
    static final List<String> failures = new ArrayList<>();

    static class Probe extends DialogBase {
        int cAction;
        int cClose;

        Probe(Frame f) {
            super(f, "probe");
        }

        void DoAction() {
            cAction++;
        }

        void DoClose() {
            cClose++;
            super.DoClose();
        }
    }

    public static void main(String[] args) {
        Frame frame = new Frame();
        Probe probe = new Probe(frame);
        Expect("focus list", List.of(probe.btAccept, probe.btCancel), List.of(probe.aComFocus));
        Expect("action key", 10, probe.keyAction);

        probe.keyDown(Key(probe, 9, 0), 9);
        Expect("Tab to Cancel", 1, probe.iFocus);
        probe.keyDown(Key(probe, 10, 0), 10);
        Expect("action key on Cancel closes", List.of(0, 1), List.of(probe.cAction, probe.cClose));
        probe.keyDown(Key(probe, 9, 0), 9);
        Expect("Tab wraps to Accept", 0, probe.iFocus);
        probe.keyDown(Key(probe, 10, 0), 10);
        Expect("action key on Accept acts", List.of(1, 1), List.of(probe.cAction, probe.cClose));
        probe.keyDown(Key(probe, 9, Event.SHIFT_MASK), 9);
        Expect("Shift+Tab wraps to Cancel", 1, probe.iFocus);

        probe.keyAction = 27;
        probe.keyDown(Key(probe, 27, 0), 27);
        Expect("Escape closes whatever keyAction is", List.of(1, 2), List.of(probe.cAction, probe.cClose));

        Expect("own window destroy handled", true, probe.handleEvent(new Event(probe, Event.WINDOW_DESTROY, null)));
        Expect("closed by window destroy", 3, probe.cClose);
        Expect("other window destroy passed on", false,
            probe.handleEvent(new Event(frame, Event.WINDOW_DESTROY, null)));
        Expect("other window destroy does not close", 3, probe.cClose);

        Expect("Accept action", true, probe.action(new Event(probe.btAccept, Event.ACTION_EVENT, null), null));
        Expect("Cancel action", true, probe.action(new Event(probe.btCancel, Event.ACTION_EVENT, null), null));
        Expect("other action", false, probe.action(new Event(frame, Event.ACTION_EVENT, null), null));
        Expect("actions", List.of(2, 4), List.of(probe.cAction, probe.cClose));

        probe.SetFocus(probe.btCancel);
        Expect("SetFocus on a list entry", 1, probe.iFocus);
        probe.SetFocus(new TextField());
        Expect("SetFocus elsewhere keeps iFocus", 1, probe.iFocus);

        for (String failure : failures) {
            System.out.println("FAIL " + failure);
        }
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    static Event Key(Component target, int key, int modifiers) {
        return new Event(target, 0, Event.KEY_PRESS, 0, 0, key, modifiers);
    }

    static void Expect(String what, Object want, Object got) {
        if (!want.equals(got)) {
            failures.add(what + ": want " + want + ", got " + got);
        }
    }
}
