// Opens the generated mail dialog and saves a picture of it as a PNG.
//
// java ScreenshotDriver DIALOG_CLASS OUTPUT_PNG
import java.awt.*;
import java.awt.image.BufferedImage;
import java.io.File;
import javax.imageio.ImageIO;

public class ScreenshotDriver {
    public static void main(String[] args) throws Exception {
        Dialog dialog = (Dialog) Class.forName(args[0]).getDeclaredConstructor(Frame.class)
            .newInstance(new Frame());
        new Thread(dialog::show, "shower").start();
        Robot robot = new Robot();
        for (int i = 0; i < 200 && !dialog.isShowing(); i++) {
            Thread.sleep(20);
        }
        Thread.sleep(1000);
        robot.waitForIdle();
        Rectangle bounds = new Rectangle(dialog.getLocationOnScreen(), dialog.getSize());
        BufferedImage image = robot.createScreenCapture(bounds);
        ImageIO.write(image, "png", new File(args[1]));
        System.exit(0);
    }
}
